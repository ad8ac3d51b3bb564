// Delays and placement constants of the interface kit.

/** A `SearchInput` with `autoFocus` takes the focus this long after it is shown. */
export const SEARCH_FOCUS_DELAY_MS = 50;

/** A toast without a timeout of its own closes after this long. */
export const TOAST_TIMEOUT_MS = 5_000;

/** At most this many toasts are shown at once. */
export const TOAST_LIMIT = 3;

/** Gap between a menu, list or tooltip and the element it opens from. */
export const POPUP_GAP_PX = 8;

/** The context menu's top-left corner sits this far above the pointer. */
export const CONTEXT_MENU_RAISE_PX = 7;

/** A context submenu is offset by this much on both axes (negated beside its entry). */
export const SUBMENU_OFFSET_PX = 4;

export { nextTurn } from '../../core/timings';
