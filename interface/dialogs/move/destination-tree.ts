// The destinations the picker offers: the document as a tree under "Root",
// without the items being moved or anything under them.
import { untracked } from 'mobx';
import { ROOT_ID } from '../../core/ids';
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';
import { topRow, walkDepthFirst, type TreeNode } from '../tree/tree-node';
import { MOVE_TEXT } from './texts';

/** Rows of the full tree, the top row included. */
export const MAX_TREE_ROWS = 100;
/** Matching items a search collects. */
export const MAX_SEARCH_MATCHES = 100;

function rootRow(hasChildren: boolean): TreeNode {
  return topRow(ROOT_ID, MOVE_TEXT.root, hasChildren);
}

function itemRow(item: Item, level: number, isLastAtLevel: boolean[], hasChildren: boolean): TreeNode {
  return { id: item.id, text: item.text || '', isRoot: false, level, item, hasChildren, isLastAtLevel };
}

/** The children that may be destinations: those not being moved. */
function destinationChildren(pool: Pool, moving: ReadonlySet<string>) {
  return (parentId: string) => pool.getItemsByParentId(parentId).filter((child) => !moving.has(child.id));
}

/** Taken when the picker opens: the view is not subscribed to every item it reads. */
export function buildDestinationTree(pool: Pool, movingIds: readonly string[]): TreeNode[] {
  return untracked(() => destinationTree(pool, movingIds));
}

function destinationTree(pool: Pool, movingIds: readonly string[]): TreeNode[] {
  const children = destinationChildren(pool, new Set(movingIds));
  const rows: TreeNode[] = [rootRow(false)];
  walkDepthFirst(ROOT_ID, children, (item, level, flags) => {
    if (rows.length >= MAX_TREE_ROWS) return false;
    rows.push(itemRow(item, level, flags, children(item.id).length > 0));
  });
  rows[0].hasChildren = rows.length > 1;
  return rows;
}

/** Matches of the query with all their ancestors, as a pruned tree under "Root"; empty when nothing matches. */
export function searchDestinationTree(pool: Pool, movingIds: readonly string[], query: string): TreeNode[] {
  return untracked(() => destinationSearch(pool, movingIds, query));
}

function destinationSearch(pool: Pool, movingIds: readonly string[], query: string): TreeNode[] {
  const needle = query.trim().toLowerCase();
  const children = destinationChildren(pool, new Set(movingIds));
  const matches: Item[] = [];
  walkDepthFirst(ROOT_ID, children, (item) => {
    if (matches.length >= MAX_SEARCH_MATCHES) return false;
    if (item.text.toLowerCase().includes(needle)) matches.push(item);
  });
  if (matches.length === 0) return [];
  const kept = new Set<Item>();
  for (const match of matches) {
    let current: Item | undefined = match;
    while (current !== undefined && !kept.has(current)) {
      kept.add(current);
      current = pool.getItemById(current.parent_id);
    }
  }
  const keptChildren = (parentId: string) => children(parentId).filter((child) => kept.has(child));
  const rows: TreeNode[] = [rootRow(true)];
  walkDepthFirst(ROOT_ID, keptChildren, (item, level, flags) => {
    rows.push(itemRow(item, level, flags, keptChildren(item.id).length > 0 || item.hasChildren));
  });
  return rows;
}

/** The row a new search text highlights: the first whose text holds the query, else the first. */
export function firstMatchIndex(rows: readonly TreeNode[], query: string): number {
  const needle = query.trim().toLowerCase();
  if (needle === '') return 0;
  const index = rows.findIndex((row) => row.text.toLowerCase().includes(needle));
  return index < 0 ? 0 : index;
}
