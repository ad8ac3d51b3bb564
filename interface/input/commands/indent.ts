// Indenting under the item above and unindenting to follow the parent: the
// edited item while editing (editing then resumes with the caret kept), else
// the selection.
import type { ColumnItem } from '../../core/columns';
import { TRASH_ID } from '../../core/ids';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { readCaretPosition, resumeEditing } from './handover';
import { dropFromPath, editedOrSelected, orderKeysAfterChildren, orderKeysAfterItem } from './placement';

/** Gives the moved items their new parent and keys, in their order, and takes them off the path. */
function reparent(store: RootStore, items: readonly ColumnItem[], parentId: string, keys: readonly string[]): void {
  items.forEach(({ item }, index) => {
    item.updateParentId(parentId);
    item.updatePosition(keys[index]);
  });
  dropFromPath(store, items.map(({ item }) => item.id));
}

/** Editing resumes on the edited item; otherwise the moved items are selected. */
function reselectMoved(store: RootStore, items: readonly ColumnItem[], caretPosition: number | undefined): void {
  const ui = store.ui;
  if (ui.context === 'edition' && ui.editingItemId !== null) {
    resumeEditing(store, ui.editingItemId, caretPosition);
    return;
  }
  const moved = new Set(items.map(({ item }) => item.id));
  ui.selectedItem(ui.selection.filter((id) => moved.has(id)));
}

function caretOfEdited(store: RootStore): number | undefined {
  const ui = store.ui;
  return ui.context === 'edition' && ui.editingItemId !== null ? readCaretPosition(ui.editingItemId) : undefined;
}

/** The items become the last children of the item above the first of them. */
export class IndentCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'edition', 'dialog-contextmenu'] as const;

  execute(store: RootStore): void {
    const target = editedOrSelected(store);
    const newParent = target?.items[0].getPreviousItem()?.item;
    if (target === undefined || newParent === undefined) {
      store.transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    const caretPosition = caretOfEdited(store);
    const keys = orderKeysAfterChildren(store, newParent.id, target.items.length);
    reparent(store, target.items, newParent.id, keys);
    store.ui.openFolder(newParent.id);
    reselectMoved(store, target.items, caretPosition);
  }
}

/** The items follow their former parent directly, in its own column. */
export class UnindentCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'edition', 'dialog-contextmenu'] as const;

  execute(store: RootStore): void {
    const target = editedOrSelected(store);
    const parent = target?.column.parentItem;
    if (target === undefined || parent === undefined || parent.parent_id === TRASH_ID) return;
    const parentRow = store.columns.getColumnItemByItemId(parent.id);
    if (parentRow === undefined) return;
    const caretPosition = caretOfEdited(store);
    const keys = orderKeysAfterItem(parentRow, target.items.length);
    reparent(store, target.items, parent.parent_id, keys);
    reselectMoved(store, target.items, caretPosition);
  }
}
