// Template content as trees of texts, and the item records made from them.
import { newIds, ROOT_ID } from '../../core/ids';
import type { ItemRecord } from '../../core/item';
import { orderKeysFirst } from '../../core/order-keys';

export interface TemplateNode {
  text: string;
  children?: TemplateNode[];
}

/** A fresh, unfinished item record created and updated at `now`. */
export function templateRecord(id: string, parentId: string, position: string, text: string, now: Date): ItemRecord {
  return {
    id,
    parent_id: parentId,
    position,
    text,
    finished: false,
    finishedAt: null,
    createdAt: now,
    updatedAt: now,
  };
}

/** The records of the nodes and their descendants, in depth-first pre-order. */
export function itemsFromTemplateTree(nodes: readonly TemplateNode[], parentId: string = ROOT_ID): ItemRecord[] {
  const records: ItemRecord[] = [];
  const ids = newIds(countNodes(nodes));
  const addSiblings = (siblings: readonly TemplateNode[], parent: string) => {
    const keys = orderKeysFirst(siblings.length);
    const now = new Date();
    siblings.forEach((node, index) => {
      const record = templateRecord(ids[records.length], parent, keys[index], node.text, now);
      records.push(record);
      if (node.children) addSiblings(node.children, record.id);
    });
  };
  addSiblings(nodes, parentId);
  return records;
}

function countNodes(nodes: readonly TemplateNode[]): number {
  return nodes.reduce((sum, node) => sum + 1 + countNodes(node.children ?? []), 0);
}

/**
 * Reads an outline written one node per line, two spaces of indent per level
 * below the first; blank lines are skipped.
 */
export function parseOutline(outline: string): TemplateNode[] {
  const top: TemplateNode[] = [];
  // The sibling list that a line of each depth joins.
  const lists: TemplateNode[][] = [top];
  for (const line of outline.split('\n')) {
    const text = line.trim();
    if (text === '') continue;
    const depth = (line.length - line.trimStart().length) / 2;
    if (!Number.isInteger(depth) || depth >= lists.length) throw new Error(`Bad outline indent: ${line}`);
    const node: TemplateNode = { text };
    lists[depth].push(node);
    lists.length = depth + 1;
    lists.push((node.children = []));
  }
  const prune = (nodes: TemplateNode[]) => {
    for (const node of nodes) {
      if (node.children?.length) prune(node.children);
      else delete node.children;
    }
  };
  prune(top);
  return top;
}
