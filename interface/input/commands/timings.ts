// Delays of the deferred editing steps.

/** Editing entered from a menu or a double click starts this long after the command. */
export const ENTER_EDIT_WITH_MOUSE_DELAY_MS = 100;

/** After an indent or unindent while editing, the caret is put back this long after editing restarts. */
export const CARET_RESTORE_DELAY_MS = 10;
