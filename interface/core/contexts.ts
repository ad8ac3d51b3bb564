// The interface contexts: five application modes and eleven modal contexts,
// with the badge each one shows in the contextual help.

export const APP_MODES = ['nofile', 'drag', 'edition', 'selection', 'none'] as const;
export type AppMode = (typeof APP_MODES)[number];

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
export type ModalContext = (typeof MODAL_CONTEXTS)[number];

export type Context = AppMode | ModalContext;

/**
 * The contexts of the form dialogs, whose controls take Tab, Shift+Tab, Enter and Space as in
 * any desktop form: there a shortcut whose context gate fails leaves the key's default action alone.
 */
export const FORM_DIALOG_CONTEXTS: readonly Context[] = ['dialog-settings', 'dialog-print', 'dialog-stack', 'dialog-confirm'];

/** The dialog flags of `UiState` in order of precedence, after a running local stack. */
export const DIALOG_CONTEXTS = [
  ['contextMenu', 'dialog-contextmenu'],
  ['confirmDialog', 'dialog-confirm'],
  ['settingsDialog', 'dialog-settings'],
  ['printDialog', 'dialog-print'],
  ['stackDialog', 'dialog-stack'],
  ['commandMenu', 'dialog-commandmenu'],
  ['moveMenu', 'dialog-movemenu'],
  ['trashMenu', 'dialog-trashmenu'],
  ['searchDialog', 'dialog-searchmenu'],
  ['templateDialog', 'dialog-templatemenu'],
] as const;

export interface ModeBadge {
  left: string;
  right: string;
  colour: string;
}

/** One badge per context, in table order. */
export const ModeBadgeTable: Readonly<Record<Context, ModeBadge>> = {
  none: { left: 'mode', right: 'none', colour: 'rgb(168, 85, 247)' },
  selection: { left: 'mode', right: 'selection', colour: '#3280ff' },
  edition: { left: 'mode', right: 'edit', colour: '#00a447' },
  drag: { left: 'mode', right: 'drag', colour: 'rgb(113, 113, 122)' },
  nofile: { left: 'overlay', right: 'files', colour: 'oklch(72% 0.18 55)' },
  'dialog-settings': { left: 'overlay', right: 'settings', colour: 'oklch(70% 0.18 55)' },
  'dialog-print': { left: 'overlay', right: 'print', colour: 'oklch(68% 0.18 55)' },
  'dialog-stack': { left: 'overlay', right: 'stack', colour: 'oklch(67% 0.18 55)' },
  'dialog-commandmenu': { left: 'overlay', right: 'command', colour: 'oklch(66% 0.18 55)' },
  'dialog-movemenu': { left: 'overlay', right: 'move', colour: 'oklch(64% 0.18 55)' },
  'dialog-searchmenu': { left: 'overlay', right: 'search', colour: 'oklch(62% 0.18 55)' },
  'dialog-contextmenu': { left: 'overlay', right: 'context', colour: 'oklch(60% 0.18 55)' },
  'dialog-trashmenu': { left: 'overlay', right: 'trash', colour: 'oklch(74% 0.18 55)' },
  'dialog-confirm': { left: 'overlay', right: 'confirm', colour: 'oklch(76% 0.18 55)' },
  'dialog-templatemenu': { left: 'overlay', right: 'template', colour: 'oklch(65% 0.18 55)' },
  'local-stack': { left: 'mode', right: 'local stack', colour: 'oklch(70% 0.18 55)' },
};
