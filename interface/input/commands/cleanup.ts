// Whole-document and column clean-ups: removing empty items, trashing finished
// ones, and sorting finished leaves below the open items of each sibling group.
import { ROOT_ID } from '../../core/ids';
import type { Item } from '../../core/item';
import { orderKeysBetween } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import { ANY_CONTEXT, ContextCommand } from './contextCommand';
import { dropFromPath, reselectAfterRemoval } from './placement';

const isBlank = (item: Item) => item.text.trim() === '';

/** Clean-ups also end the editing of an item they take away. */
function forget(store: RootStore, ids: readonly string[]): void {
  dropFromPath(store, ids);
  const editing = store.ui.editingItemId;
  if (editing !== null && ids.includes(editing)) store.ui.setEditingItemId(null);
}

/** Removes outright every blank item of the document that has no text below it. */
export class RemoveEmptyItemsCommand extends ContextCommand {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    const items = store.pool.getItemsRecursively(ROOT_ID);
    // Each item is listed after its parent: walking backwards sees children first.
    const withTextBelow = new Set<string>();
    for (let index = items.length - 1; index >= 0; index--) {
      const item = items[index];
      if (!isBlank(item) || withTextBelow.has(item.id)) withTextBelow.add(item.parent_id);
    }
    const empty = items.filter((item) => isBlank(item) && !withTextBelow.has(item.id));
    if (empty.length === 0) return;
    const ids = empty.map((item) => item.id);
    reselectAfterRemoval(store, ids);
    store.pool.removeItems(empty);
    forget(store, ids);
  }
}

/** The items whose progression is exactly 1, shallowest first (the listing's order within a depth). */
function finishedByDepth(store: RootStore, parentId: string): Item[] {
  const depth = new Map<string, number>();
  const finished: { item: Item; depth: number }[] = [];
  // The table each item's progression reads, worked out once for all of them.
  const progress = store.pool.progressTable;
  for (const item of store.pool.getItemsRecursively(parentId)) {
    const level = (depth.get(item.parent_id) ?? -1) + 1;
    depth.set(item.id, level);
    if (progress.progression(item) === 1) finished.push({ item, depth: level });
  }
  return finished.sort((a, b) => a.depth - b.depth).map(({ item }) => item);
}

/** Trashes the finished items below the parent, each directly into the trash; cancels when there is none. */
function trashFinished(store: RootStore, parentId: string): void {
  const items = finishedByDepth(store, parentId);
  if (items.length === 0) {
    store.transactions.cancelCurrentTransactionFromExecution();
    return;
  }
  const ids = items.map((item) => item.id);
  reselectAfterRemoval(store, ids);
  for (const item of items) store.pool.trashItemByItem(item);
  forget(store, ids);
}

export class TrashFinishedItemsCommand extends ContextCommand {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    trashFinished(store, ROOT_ID);
  }
}

export class TrashFinishedItemsInColumnCommand extends ContextCommand<{ columnId: string }> {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    const columnId = this.params!.columnId;
    if (store.columns.getColumnById(columnId) === undefined) store.transactions.cancelCurrentTransactionFromExecution();
    else trashFinished(store, columnId);
  }
}

interface Move {
  items: Item[];
  keys: string[];
}

/** The finished leaves that stand above the group's last open item, with keys just below it, in their order. */
function sortMove(store: RootStore, group: readonly Item[]): Move | undefined {
  const lists = store.pool.itemsByParentId;
  const isDone = (item: Item) => item.finished && !((lists.get(item.id)?.length ?? 0) > 0);
  let anchor = group.length - 1;
  while (anchor >= 0 && isDone(group[anchor])) anchor--;
  if (anchor < 0) return undefined;
  const items = group.slice(0, anchor).filter(isDone);
  if (items.length === 0) return undefined;
  return { items, keys: orderKeysBetween(group[anchor].position, group[anchor + 1]?.position ?? null, items.length) };
}

/** Sorts each listed group of siblings (all keys found before any is set); cancels when none changes. */
function sortFinished(store: RootStore, parentIds: Iterable<string>): void {
  const moves: Move[] = [];
  for (const parentId of parentIds) {
    const move = sortMove(store, store.pool.getItemsByParentId(parentId));
    if (move !== undefined) moves.push(move);
  }
  if (moves.length === 0) {
    store.transactions.cancelCurrentTransactionFromExecution();
    return;
  }
  for (const { items, keys } of moves) items.forEach((item, index) => item.updatePosition(keys[index]));
}

export class SortFinishedItemsCommand extends ContextCommand {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    const parents = new Set([ROOT_ID, ...store.pool.getItemsRecursively(ROOT_ID).map((item) => item.id)]);
    sortFinished(store, parents);
  }
}

export class SortFinishedItemsInColumnCommand extends ContextCommand<{ columnId: string }> {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    const columnId = this.params!.columnId;
    if (store.columns.getColumnById(columnId) === undefined) store.transactions.cancelCurrentTransactionFromExecution();
    else sortFinished(store, [columnId]);
  }
}
