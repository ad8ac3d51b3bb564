// Delays and sizes of the dialogs in this folder.

/** The files screen takes the focus this long after it shows, or after the template dialog closes. */
export const FILES_FOCUS_DELAY_MS = 100;

/** The template list takes the focus this long after the dialog opens. */
export const TEMPLATE_LIST_FOCUS_DELAY_MS = 50;

/** Tree rows: height, left margin, and indent per level (one guide-line cell). */
export const TREE_ROW_HEIGHT_PX = 40;
export const TREE_ROW_MARGIN_PX = 16;
export const TREE_INDENT_PX = 24;
/** Guide lines run this far into their cell. */
export const TREE_GUIDE_OFFSET_PX = 10;

/** Rows drawn beyond each end of a tree list's visible area. */
export const TREE_OVERSCAN_ROWS = 10;
/** Rows drawn while the list's height is not known yet. */
export const TREE_INITIAL_ROWS = 40;

/** Command menu rows: a section header, a command or task, a recent file; and the list's own padding. */
export const MENU_HEADER_HEIGHT_PX = 28;
export const MENU_ROW_HEIGHT_PX = 40;
export const MENU_FILE_ROW_HEIGHT_PX = 48;
export const MENU_LIST_PADDING_PX = 6;
/** Beyond each end of the command menu's visible part, rows this far are drawn too. */
export const MENU_OVERSCAN_PX = 400;
/** Drawn height while the list's own height is not known yet. */
export const MENU_INITIAL_HEIGHT_PX = 600;
