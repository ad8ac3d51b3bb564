// Timings and limits of the inline editor.

/** A typed text is saved this long after the last keystroke. */
export const EDITOR_SAVE_DELAY_MS = 500;

/** The longest text a paste may produce. */
export const PASTE_LIMIT = 1_000;

/** Two caret boxes whose tops differ by less than this are on one visual line. */
export const LINE_TOLERANCE_PX = 10;

/** The sources recorded with the editor's saves. */
export const SAVE_SOURCES = {
  endEdit: 'ItemEditor.endEdit',
  debounced: 'ItemEditor.handleDebouncedSave',
  enter: 'ItemEditor.handleKeyDown.Enter',
  arrowUp: 'ItemEditor.handleKeyDown.ArrowUp',
  arrowDown: 'ItemEditor.handleKeyDown.ArrowDown',
  undoRedo: 'ItemEditor.saveBeforeUndoRedo',
  unmount: 'ItemEditor.unmount',
  flush: 'ItemEditor.flush',
} as const;

/** Why an editor is asked to start; each places the caret its own way. */
export const EDIT_TRIGGERS = {
  doubleClick: 'DOUBLE_CLICK',
  enterSelected: 'ENTER_SELECTED_ITEM',
  enterNew: 'ENTER_NEW_ITEM',
  arrowUp: 'ARROW_UP',
  arrowDown: 'ARROW_DOWN',
  undoRedo: 'UNDO_REDO',
  changeCaret: 'CHANGE_ITEM_CARET',
} as const;

export const EDITOR_TEXTS = {
  caretFailed: 'Failed to set caret position:',
  label: 'Item text',
} as const;
