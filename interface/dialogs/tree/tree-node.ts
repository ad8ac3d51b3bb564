// One row of the destination picker or the trash menu.
import type { Item } from '../../core/item';

export interface TreeNode {
  /** An item id, or "root" / "trash" for the top row. */
  id: string;
  text: string;
  isRoot: boolean;
  /** 0 for the top row, 1 for its children, and so on. */
  level: number;
  item?: Item;
  hasChildren: boolean;
  /** For each level 1..level: whether the row's ancestor at that level (the row itself last) is the last of its siblings. */
  isLastAtLevel: boolean[];
}

export function topRow(id: string, text: string, hasChildren: boolean): TreeNode {
  return { id, text, isRoot: true, level: 0, hasChildren, isLastAtLevel: [] };
}

interface Frame {
  siblings: Item[];
  next: number;
  flags: boolean[];
}

/**
 * Walks the items below `parentId` depth-first, children in position order,
 * each item followed by its subtree. `children` picks which children are
 * walked; `visit` returns false to stop the walk. Safe against parent cycles.
 */
export function walkDepthFirst(
  parentId: string,
  children: (parentId: string) => Item[],
  visit: (item: Item, level: number, isLastAtLevel: boolean[]) => boolean | void,
): void {
  const seen = new Set<Item>();
  const enter = (id: string, flags: boolean[]): Frame => ({
    siblings: children(id).filter((child) => !seen.has(child)),
    next: 0,
    flags,
  });
  const frames: Frame[] = [enter(parentId, [])];
  while (frames.length > 0) {
    const frame = frames[frames.length - 1];
    if (frame.next >= frame.siblings.length) {
      frames.pop();
      continue;
    }
    const index = frame.next++;
    const item = frame.siblings[index];
    if (seen.has(item)) continue;
    seen.add(item);
    const flags = [...frame.flags, index === frame.siblings.length - 1];
    if (visit(item, flags.length, flags) === false) return;
    frames.push(enter(item.id, flags));
  }
}
