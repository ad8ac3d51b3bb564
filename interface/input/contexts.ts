// The interface is always in exactly one of these contexts; shortcuts, commands,
// the command menu and the contextual help are gated by it.

/** The five application modes. */
export const APP_MODES = ['nofile', 'drag', 'edition', 'selection', 'none'] as const;

/** The modal contexts; one of them, when it holds, overrides the application mode. */
export const MODAL_CONTEXTS = [
  'local-stack',
  'dialog-contextmenu',
  'dialog-confirm',
  'dialog-settings',
  'dialog-print',
  'dialog-stack',
  'dialog-commandmenu',
  'dialog-movemenu',
  'dialog-trashmenu',
  'dialog-searchmenu',
  'dialog-templatemenu',
] as const;

export type AppMode = (typeof APP_MODES)[number];
export type ModalContext = (typeof MODAL_CONTEXTS)[number];
export type InterfaceContext = AppMode | ModalContext;

export const INTERFACE_CONTEXTS: readonly InterfaceContext[] = [...APP_MODES, ...MODAL_CONTEXTS];
