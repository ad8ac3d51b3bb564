// The trash as a tree under its top row, and the rules of its check boxes.
import { untracked } from 'mobx';
import { TRASH_ID } from '../../core/ids';
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';
import { topRow, walkDepthFirst, type TreeNode } from '../tree/tree-node';
import { TRASH_TEXT } from './texts';

/**
 * The rows as the trash stands now. Taken once when the menu opens, so the
 * view is not subscribed to every trashed item it reads.
 */
export function buildTrashTree(pool: Pool): TreeNode[] {
  return untracked(() => {
    const rows: TreeNode[] = [topRow(TRASH_ID, TRASH_TEXT.trash, pool.hasTrashedItems)];
    const lists = pool.itemsByParentId;
    const children = (parentId: string) => pool.getItemsByParentId(parentId);
    walkDepthFirst(TRASH_ID, children, (item, level, isLastAtLevel) => {
      const hasChildren = (lists.peek(item.id)?.length ?? 0) > 0;
      rows.push({ id: item.id, text: item.text || TRASH_TEXT.untitled, isRoot: false, level, item, hasChildren, isLastAtLevel });
    });
    return rows;
  });
}

/** The ids strictly above the item, up to the trash; safe against parent cycles. */
function ancestorIds(pool: Pool, item: Item): string[] {
  const ids: string[] = [];
  const seen = new Set<Item>([item]);
  let parent = pool.getItemById(item.parent_id);
  while (parent !== undefined && !seen.has(parent)) {
    seen.add(parent);
    ids.push(parent.id);
    parent = pool.getItemById(parent.parent_id);
  }
  return ids;
}

/** A row under a checked item: shown checked, and it can't be toggled. */
export function isUnderChecked(pool: Pool, row: TreeNode, checked: readonly string[]): boolean {
  if (row.item === undefined || checked.length === 0) return false;
  return ancestorIds(pool, row.item).some((id) => checked.includes(id));
}

export function isShownChecked(pool: Pool, row: TreeNode, checked: readonly string[]): boolean {
  return checked.includes(row.id) || isUnderChecked(pool, row, checked);
}

/**
 * The checked ids after toggling the row, in the order they were checked.
 * Checking an item unchecks everything under it, so only topmost items stay
 * checked; the top row and rows under a checked item do not change.
 */
export function toggleChecked(pool: Pool, row: TreeNode, checked: readonly string[]): string[] {
  if (row.isRoot || row.item === undefined || isUnderChecked(pool, row, checked)) return [...checked];
  const below = (id: string) => {
    const item = pool.getItemById(id);
    return item !== undefined && item !== row.item && ancestorIds(pool, item).includes(row.id);
  };
  const kept = checked.filter((id) => id !== row.id && !below(id));
  return checked.includes(row.id) ? kept : [...kept, row.id];
}
