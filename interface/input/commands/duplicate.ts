// Duplicating the selection: deep copies with fresh ids right after the last
// selected item; selection and path stay on the originals.
import { newId } from '../../core/ids';
import type { Item } from '../../core/item';
import { orderKeysFirst } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { orderKeysAfterSelection, selectionInColumn } from './placement';

/** Adds a copy of the item under the parent at the key, then copies of its children in their order. */
function copySubtree(store: RootStore, source: Item, parentId: string, position: string, copying: Set<Item>): void {
  const id = newId();
  store.pool.addItem({
    id,
    parent_id: parentId,
    position,
    text: source.text,
    finished: source.finished,
    finishedAt: source.finishedAt,
  });
  // A file may name one id twice: never copy an item into its own copy.
  copying.add(source);
  const children = store.pool.getItemsByParentId(source.id).filter((child) => !copying.has(child));
  const keys = orderKeysFirst(children.length);
  children.forEach((child, index) => copySubtree(store, child, id, keys[index], copying));
  copying.delete(source);
}

export class DuplicateSelectionCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'edition', 'dialog-contextmenu'] as const;

  execute(store: RootStore): void {
    const selected = selectionInColumn(store);
    if (selected === undefined) return;
    const sources = selected.items.map((columnItem) => columnItem.item);
    const keys = orderKeysAfterSelection(selected.column, sources.map((item) => item.id), sources.length);
    sources.forEach((source, index) => copySubtree(store, source, selected.column.columnId, keys[index], new Set()));
  }
}
