// Moving the selected items under a chosen item, and restoring items from the trash.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import { ROOT_ID } from '../../core/ids';
import type { Item } from '../../core/item';
import { orderKeysAfter, orderKeysFirst, sortByPosition } from '../../core/order-keys';
import type { Pool } from '../../core/pool';
import type { RootStore } from '../../core/root-store';
import { TEXT } from '../../core/texts';
import { MOVE_TEXT } from './texts';

/** n keys after the parent's last child, or the first n keys when it has none. */
function keysAtEnd(pool: Pool, parentId: string, n: number): string[] {
  const last = pool.getItemsByParentId(parentId).at(-1);
  return last === undefined ? orderKeysFirst(n) : orderKeysAfter(last.position, n);
}

function placeUnder(items: readonly Item[], parentId: string, keys: readonly string[]): void {
  items.forEach((item, index) => {
    item.updateParentId(parentId);
    item.updatePosition(keys[index]);
  });
}

function existing(pool: Pool, ids: readonly string[]): Item[] {
  return ids.map((id) => pool.getItemById(id)).filter((item): item is Item => item !== undefined);
}

const MOVE_CONTEXTS: readonly Context[] = ['selection', 'dialog-contextmenu'];

export interface MoveToItemParams {
  /** An item id or "root". */
  targetItemId: string;
}

export class MoveToItemCommand extends Command<MoveToItemParams> {
  canExecute(store: RootStore): boolean {
    return MOVE_CONTEXTS.includes(store.ui.context);
  }

  execute(store: RootStore): void {
    const { pool, ui } = store;
    const target = this.params?.targetItemId ?? '';
    const selected = sortByPosition(existing(pool, ui.selection));
    if (selected.length === 0) return;
    if (target !== ROOT_ID) {
      // Never into a moved item or anything under it.
      if (pool.getItemById(target) === undefined) return;
      if (selected.some((item) => pool.isWithinSubtree(target, item.id))) return;
    }
    placeUnder(selected, target, keysAtEnd(pool, target, selected.length));
    ui.selectedItem(selected.map((item) => item.id));
  }
}

export interface RestoreItemsParams {
  items: readonly string[];
  /** An item id or "root". */
  destinationParentId: string;
}

export class RestoreItemsCommand extends Command<RestoreItemsParams> {
  canExecute(): boolean {
    return true;
  }

  execute(store: RootStore): void {
    const { pool, ui } = store;
    const ids = this.params?.items ?? [];
    const destination = this.params?.destinationParentId ?? '';
    if (destination !== ROOT_ID) {
      const parent = pool.getItemById(destination);
      if (parent === undefined) throw new Error(MOVE_TEXT.destinationNotFound(destination));
      if (pool.isInTrash(parent)) throw new Error(MOVE_TEXT.trashedDestination);
    }
    const items = existing(pool, ids);
    // Checked before anything changes, so a refusal leaves the document as it was.
    const enclosing = items.find((item) => pool.isWithinSubtree(destination, item.id));
    if (enclosing !== undefined) throw new Error(TEXT.moveIntoOwnSubtree(enclosing.id, destination));
    if (items.length === 0) return;
    placeUnder(sortByPosition([...items]), destination, keysAtEnd(pool, destination, items.length));
    ui.selectedItem(items.map((item) => item.id));
  }
}
