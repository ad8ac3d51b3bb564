// Where new and moved items go, which items a command acts on, and what is
// selected once items leave their column.
import type { Column, ColumnItem } from '../../core/columns';
import type { Item } from '../../core/item';
import { orderKeysAfter, orderKeysBetween, orderKeysFirst } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';

/** n keys between the item and the one that follows it in its column, or after it when it is last. */
export function orderKeysAfterItem(columnItem: ColumnItem, n: number): string[] {
  return orderKeysBetween(columnItem.item.position, columnItem.getNextItem()?.item.position ?? null, n);
}

/** n keys right after the last listed item of the column; the first keys when it lists none of them. */
export function orderKeysAfterSelection(column: Column, ids: readonly string[], n: number): string[] {
  const last = column.getLastItemFromList(ids);
  return last === undefined ? orderKeysFirst(n) : orderKeysAfterItem(last, n);
}

/** n keys after the column's last item; the first keys for an empty column. */
export function orderKeysAtColumnEnd(column: Column, n: number): string[] {
  const last = column.getLastItem();
  return last === undefined ? orderKeysFirst(n) : orderKeysAfter(last.item.position, n);
}

/** n keys after the last child of the parent; the first keys when it has none. */
export function orderKeysAfterChildren(store: RootStore, parentId: string, n: number): string[] {
  const last = store.pool.getItemsByParentId(parentId).at(-1);
  return last === undefined ? orderKeysFirst(n) : orderKeysAfter(last.position, n);
}

/** The item an absent or empty id parameter falls back to: the first selected item. */
export function itemIdOrFirstSelected(store: RootStore, itemId: string | undefined): string | undefined {
  return itemId || store.ui.selection[0];
}

export interface ColumnSelection {
  column: Column;
  /** The listed items of the column, in the column's order. */
  items: ColumnItem[];
}

/** The listed items in their shown column, in position order; none when the column is not shown or lists none. */
export function itemsInColumn(store: RootStore, ids: readonly string[]): ColumnSelection | undefined {
  const first = ids[0];
  if (first === undefined) return undefined;
  const column = store.columns.getColumnByChildId(first);
  if (column === undefined) return undefined;
  const wanted = new Set(ids);
  const items = column.columnItems.filter((columnItem) => wanted.has(columnItem.item.id));
  return items.length === 0 ? undefined : { column, items };
}

/** The selected items in their column, in position order. */
export function selectionInColumn(store: RootStore): ColumnSelection | undefined {
  return itemsInColumn(store, store.ui.selection);
}

/** The items a structure command moves: the edited item while editing, else the selection. */
export function editedOrSelected(store: RootStore): ColumnSelection | undefined {
  const ui = store.ui;
  if (ui.context === 'edition' && ui.editingItemId !== null) return itemsInColumn(store, [ui.editingItemId]);
  return selectionInColumn(store);
}

export function dropFromPath(store: RootStore, ids: Iterable<string>): void {
  for (const id of ids) store.ui.path.remove(id);
}

/**
 * Before the listed items leave their column: select the item after the last of them, else
 * the item before the first, else the column's parent; nothing for the root column.
 */
export function reselectAfterRemoval(store: RootStore, ids: readonly string[]): void {
  const first = ids[0];
  if (first === undefined) return;
  const column = store.columns.getColumnByChildId(first);
  if (column === undefined) return;
  // One reading of the column, however many items leave it.
  const rows = column.columnItems;
  const leaving = new Set(ids);
  let firstIndex = -1;
  let lastIndex = -1;
  rows.forEach((row, index) => {
    if (!leaving.has(row.item.id)) return;
    if (firstIndex < 0) firstIndex = index;
    lastIndex = index;
  });
  const after = lastIndex < 0 ? undefined : rows[lastIndex + 1];
  const before = firstIndex > 0 ? rows[firstIndex - 1] : undefined;
  const ui = store.ui;
  ui.selectedItem([]);
  const next = after ?? before;
  if (next !== undefined) ui.selectedItem(next.item.id);
  else if (column.parentItem !== undefined) ui.selectedItem(column.columnId);
}

/** The item's parent when it is an item (not "root" or "trash"). */
export function parentItemOf(store: RootStore, item: Item): Item | undefined {
  return store.pool.getItemById(item.parent_id);
}
