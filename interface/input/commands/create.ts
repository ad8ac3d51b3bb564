// Creating items: after an item, as a parent's last child, or as the last
// top-level item. Editing of the new item starts on the next turn.
import { newId, ROOT_ID } from '../../core/ids';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { later, startEditing } from './handover';
import { EDIT_TRIGGERS } from './editTriggers';
import { itemIdOrFirstSelected, orderKeysAfterItem, orderKeysAtColumnEnd } from './placement';

function addEmptyItem(store: RootStore, parentId: string, position: string): void {
  const id = newId();
  store.pool.addItem({ id, text: '', parent_id: parentId, position });
  later(() => startEditing(store, id, EDIT_TRIGGERS.enterNewItem));
}

/** A new item right after the reference item (`afterItemId`, else the first selected item). */
export class CreateItemCommand extends ContextCommand<{ afterItemId?: string }> {
  // Also with nothing selected, so that a menu naming the item works there.
  protected readonly contexts = ['edition', 'selection', 'dialog-contextmenu', 'none'] as const;

  execute(store: RootStore): void {
    const referenceId = itemIdOrFirstSelected(store, this.params?.afterItemId);
    if (referenceId === undefined) return;
    const columnItem = store.columns.getColumnItemByItemId(referenceId);
    if (columnItem === undefined) return;
    const [position] = orderKeysAfterItem(columnItem, 1);
    addEmptyItem(store, columnItem.column.columnId, position);
  }
}

/** A new last child of the parent (`parentId`, else the first selected item), whose column must be shown. */
export class CreateChildCommand extends ContextCommand<{ parentId?: string }> {
  protected readonly contexts = ['edition', 'selection', 'dialog-contextmenu', 'none'] as const;

  execute(store: RootStore): void {
    const parentId = itemIdOrFirstSelected(store, this.params?.parentId);
    if (parentId === undefined) return;
    const column = store.columns.getColumnById(parentId);
    if (column === undefined) return;
    const [position] = orderKeysAtColumnEnd(column, 1);
    addEmptyItem(store, parentId, position);
  }
}

/** A new last top-level item, with nothing selected in an open document. */
export class CreateRootItemCommand extends ContextCommand {
  protected readonly contexts = ['none'] as const;

  override canExecute(store: RootStore): boolean {
    return super.canExecute(store) && store.file.currentFile !== null;
  }

  execute(store: RootStore): void {
    const [position] = orderKeysAtColumnEnd(store.columns.rootColumn, 1);
    addEmptyItem(store, ROOT_ID, position);
  }
}
