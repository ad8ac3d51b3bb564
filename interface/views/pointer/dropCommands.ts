// Dropping a dragged selection before, after or into the item under the
// pointer: moved there, or copied there with its whole subtree.
import { runInAction } from 'mobx';
import { Command } from '../../core/command';
import type { Item } from '../../core/item';
import { comparePosition, orderKeysAfter, orderKeysBefore, orderKeysBetween, orderKeysFirst } from '../../core/order-keys';
import { planCopies } from '../../core/planned-copies';
import type { RootStore } from '../../core/root-store';

export interface DropPlacement {
  parentId: string;
  /** The dragged items in position order, each with its new key. */
  moves: { item: Item; position: string }[];
}

/** Where the dragged items go, or null when the drop cannot happen. */
export function dropPlacement(store: RootStore): DropPlacement | null {
  const ui = store.ui;
  const pool = store.pool;
  if (!ui.isValidDrop || ui.hoveredItemId === null || ui.hoveredKind === null) return null;
  const target = store.columns.getColumnItemByItemId(ui.hoveredItemId);
  if (target === undefined) return null;
  const items = ui.selection
    .map((id) => pool.getItemById(id))
    .filter((item): item is Item => item !== undefined)
    .sort(comparePosition);
  const n = items.length;
  if (n === 0) return null;
  const t = target.item;
  let parentId: string;
  let keys: string[];
  if (ui.hoveredKind === 'in') {
    parentId = t.id;
    const last = pool.getItemsByParentId(t.id).at(-1);
    keys = last === undefined ? orderKeysFirst(n) : orderKeysAfter(last.position, n);
  } else if (ui.hoveredKind === 'before') {
    parentId = t.parent_id;
    const previous = target.getPreviousItem();
    keys = previous === undefined ? orderKeysBefore(t.position, n) : orderKeysBetween(previous.item.position, t.position, n);
  } else {
    parentId = t.parent_id;
    const next = target.getNextItem();
    keys = next === undefined ? orderKeysAfter(t.position, n) : orderKeysBetween(t.position, next.item.position, n);
  }
  // Never into a dragged item's own subtree, whatever the view let through.
  if (items.some((item) => pool.isWithinSubtree(parentId, item.id))) return null;
  return { parentId, moves: items.map((item, k) => ({ item, position: keys[k] })) };
}

abstract class DropCommand extends Command {
  canExecute(store: RootStore): boolean {
    return store.ui.context === 'drag';
  }

  execute(store: RootStore): void {
    const placement = dropPlacement(store);
    if (placement === null) {
      store.transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    runInAction(() => this.drop(store, placement));
  }

  protected abstract drop(store: RootStore, placement: DropPlacement): void;
}

export class MoveSelectionWithDragCommand extends DropCommand {
  protected drop(store: RootStore, { parentId, moves }: DropPlacement): void {
    const ui = store.ui;
    for (const { item, position } of moves) {
      item.updateParentId(parentId);
      item.updatePosition(position);
      ui.path.remove(item.id);
    }
    ui.selectedItem(moves.map(({ item }) => item.id));
  }
}

export class DuplicateSelectionWithDragCommand extends DropCommand {
  protected drop(store: RootStore, { parentId, moves }: DropPlacement): void {
    const pool = store.pool;
    // Each item is copied once, whatever the ids a file shares; children keep their keys.
    const copied = new Set<Item>();
    const copies = planCopies(
      moves.map(({ item }) => item),
      moves.map(({ position }) => position),
      parentId,
      {
        fields: (item) => ({ text: item.text, finished: item.finished, finishedAt: item.finishedAt }),
        children: (item) => {
          copied.add(item);
          const nodes = pool.getItemsByParentId(item.id);
          return { nodes, positions: nodes.map((child) => child.position) };
        },
        skip: (child) => copied.has(child),
      },
    );
    pool.addItems(copies.records);
    store.ui.selectedItem(copies.topIds);
  }
}
