// Why editing starts: the `startEditing` triggers the editor places its caret by.

export const EDIT_TRIGGERS = {
  enterNewItem: 'ENTER_NEW_ITEM',
  enterSelectedItem: 'ENTER_SELECTED_ITEM',
  doubleClick: 'DOUBLE_CLICK',
  arrowUp: 'ARROW_UP',
  arrowDown: 'ARROW_DOWN',
  undoRedo: 'UNDO_REDO',
  changeItemCaret: 'CHANGE_ITEM_CARET',
} as const;

export type EditTrigger = (typeof EDIT_TRIGGERS)[keyof typeof EDIT_TRIGGERS];
