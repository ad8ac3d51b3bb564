// The search dialog's tree: the outline from the top, or the tasks that match
// with their ancestors, depth first with children in position order.
import { untracked } from 'mobx';
import { ROOT_ID } from '../../core/ids';
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';
import { activeItemsSnapshot, taskCandidates, type ActiveItems } from '../shared/task-candidates';
import { foldAll } from '../shared/text-match';
import { walkDepthFirst, type TreeNode } from '../tree/tree-node';

/** Nodes of the tree while nothing is typed. */
export const MAX_BLANK_NODES = 100;

/**
 * A top-level item is on level 0. The walk's flags start with the top-level
 * ancestor, which draws no guide line, so a row keeps those of levels 1 and on.
 */
function node(item: Item, walkLevel: number, flags: boolean[], hasChildren: boolean): TreeNode {
  return { id: item.id, text: item.text, isRoot: false, level: walkLevel - 1, item, hasChildren, isLastAtLevel: flags.slice(1) };
}

/**
 * The rows for a query. `activeItems` is the pool's recursive order, as taken
 * by `activeItemsSnapshot`; the tree reads the document without subscribing.
 */
export function searchTree(pool: Pool, query: string, activeItems: ActiveItems = activeItemsSnapshot(pool)): TreeNode[] {
  return untracked(() => buildTree(pool, query, activeItems));
}

function buildTree(pool: Pool, query: string, activeItems: ActiveItems): TreeNode[] {
  const rows: TreeNode[] = [];
  const children = (parentId: string) => pool.getItemsByParentId(parentId);
  if (query.trim() === '') {
    walkDepthFirst(ROOT_ID, children, (item, level, flags) => {
      if (rows.length >= MAX_BLANK_NODES) return false;
      rows.push(node(item, level, flags, item.hasChildren));
    });
    return rows;
  }
  const matches = taskCandidates(activeItems, query);
  if (matches.length === 0) return rows;
  const kept = new Set<Item>();
  for (const match of matches) {
    let current: Item | undefined = match;
    while (current !== undefined && !kept.has(current)) {
      kept.add(current);
      current = pool.getItemById(current.parent_id);
    }
  }
  const keptChildren = (parentId: string) => children(parentId).filter((child) => kept.has(child));
  walkDepthFirst(ROOT_ID, keptChildren, (item, level, flags) => {
    rows.push(node(item, level, flags, item.hasChildren));
  });
  return rows;
}

/**
 * The row highlighted for a query: the first whose text holds it, case and
 * accents ignored as for the candidates; else the first. Only the ancestors
 * above the first match are folded on the way.
 */
export function searchHighlight(rows: readonly TreeNode[], query: string): number {
  if (query.trim() === '') return 0;
  const needle = foldAll(query);
  const index = rows.findIndex((row) => foldAll(row.text).includes(needle));
  return index < 0 ? 0 : index;
}
