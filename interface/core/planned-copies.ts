// Copies of whole subtrees planned before any is added, so that the pool takes
// them in one step with ids drawn together. The walk keeps no call stack, so a
// subtree of any depth is copied.
import { newIds } from './ids';
import type { TimeValue } from './item';

/** What a copy takes from its source. */
export interface CopiedFields {
  text: string;
  finished: boolean;
  finishedAt: TimeValue;
}

/** The record `addItem` takes for a new item; the pool stamps its times. */
export interface NewItemRecord extends CopiedFields {
  id: string;
  parent_id: string;
  position: string;
}

export interface TreeCopy<T> {
  fields(node: T): CopiedFields;
  /** The node's children to copy, in order, with their keys; asked once the node itself is planned. */
  children(node: T): { nodes: readonly T[]; positions: readonly string[] };
  /** Whether a child is passed over when its turn comes. */
  skip?(node: T): boolean;
  /** Called once the node's subtree is planned. */
  leave?(node: T): void;
}

export interface PlannedCopies {
  /** Every new item in depth-first pre-order: each parent before its children. */
  records: NewItemRecord[];
  /** The ids of the copies of the top nodes, in their order. */
  topIds: string[];
}

interface Frame<T> {
  node: T;
  index: number;
  nodes: readonly T[];
  positions: readonly string[];
  next: number;
}

/** Copies of the top nodes under `parentId` at the given keys, each followed by copies of its subtree. */
export function planCopies<T>(tops: readonly T[], positions: readonly string[], parentId: string, copy: TreeCopy<T>): PlannedCopies {
  const planned: { fields: CopiedFields; parent: number; position: string }[] = [];
  const topIndexes: number[] = [];
  const frames: Frame<T>[] = [];
  const enter = (node: T, parent: number, position: string) => {
    const index = planned.length;
    planned.push({ fields: copy.fields(node), parent, position });
    const { nodes, positions: keys } = copy.children(node);
    frames.push({ node, index, nodes, positions: keys, next: 0 });
    return index;
  };
  tops.forEach((top, k) => {
    topIndexes.push(enter(top, -1, positions[k]));
    while (frames.length > 0) {
      const frame = frames[frames.length - 1];
      if (frame.next === frame.nodes.length) {
        frames.pop();
        copy.leave?.(frame.node);
        continue;
      }
      const at = frame.next++;
      const child = frame.nodes[at];
      if (copy.skip?.(child)) continue;
      enter(child, frame.index, frame.positions[at]);
    }
  });
  const ids = newIds(planned.length);
  const records = planned.map(({ fields, parent, position }, index): NewItemRecord => ({
    id: ids[index],
    parent_id: parent < 0 ? parentId : ids[parent],
    position,
    text: fields.text,
    finished: fields.finished,
    finishedAt: fields.finishedAt,
  }));
  return { records, topIds: topIndexes.map((index) => ids[index]) };
}
