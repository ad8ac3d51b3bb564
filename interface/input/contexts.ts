// The contexts that gate shortcuts are the interface state's own.
import { APP_MODES, FORM_DIALOG_CONTEXTS, MODAL_CONTEXTS, type Context } from '../core/contexts';

export { APP_MODES, FORM_DIALOG_CONTEXTS, MODAL_CONTEXTS };
export type { AppMode, ModalContext } from '../core/contexts';
export type InterfaceContext = Context;

export const INTERFACE_CONTEXTS: readonly InterfaceContext[] = [...APP_MODES, ...MODAL_CONTEXTS];
