// The progress of every item, worked out together from the child lists and the
// marks: one table per state of the document, filled on demand. Views observe
// the table (one signal for all marks, one for all child lists) instead of an
// atom for every leaf, so a large document costs one pass, not one derivation
// per item.
import type { Item } from './item';
import type { Settings } from './settings-schema';

export type ProgressionMode = Settings['progressionMode'];

export interface TaskCounts {
  total: number;
  completed: number;
}

/** The child lists in any order, read without being observed. */
export type ChildLists = (parentId: string) => readonly Item[] | undefined;

interface Frame {
  item: Item;
  children: readonly Item[];
  next: number;
  sum: number;
}

export class ProgressTable {
  private readonly byLevel = new Map<Item, number>();
  private readonly counts = new Map<Item, TaskCounts>();

  constructor(
    private readonly mode: ProgressionMode,
    private readonly childrenOf: ChildLists,
  ) {}

  /** Progress from 0 to 1; a leaf counts by its own mark. */
  progression(item: Item): number {
    if (this.mode === 'by_task_count') {
      const { total, completed } = this.taskCounts(item);
      return total === 0 ? 0 : completed / total;
    }
    return this.levelProgression(item);
  }

  /**
   * The mean of the children's progress, each leaf by its mark. A child whose own
   * progress is still being worked out (a parent cycle) counts as 0.
   */
  private levelProgression(start: Item): number {
    const known = this.byLevel.get(start);
    if (known !== undefined) return known;
    const onStack = new Set<Item>();
    const frames: Frame[] = [];
    const enter = (item: Item): number | undefined => {
      const children = this.childrenOf(item.id);
      if (children === undefined || children.length === 0) return item.untrackedFinished ? 1 : 0;
      onStack.add(item);
      frames.push({ item, children, next: 0, sum: 0 });
      return undefined;
    };
    let result = enter(start);
    while (frames.length > 0) {
      const frame = frames[frames.length - 1];
      if (result !== undefined) {
        frame.sum += result;
        result = undefined;
      }
      if (frame.next < frame.children.length) {
        const child = frame.children[frame.next++];
        const memo = this.byLevel.get(child);
        if (memo !== undefined) result = memo;
        else if (onStack.has(child)) result = 0;
        else result = enter(child);
        continue;
      }
      frames.pop();
      onStack.delete(frame.item);
      result = frame.sum / frame.children.length;
      this.byLevel.set(frame.item, result);
    }
    return result!;
  }

  /** Finished leaves among all leaves below; an item enters the table before its children are counted. */
  taskCounts(start: Item): TaskCounts {
    const known = this.counts.get(start);
    if (known !== undefined) return known;
    const frames: { counts: TaskCounts; children: readonly Item[]; next: number }[] = [];
    /** The item's counts, final for a leaf; a parent's are summed as its frame is worked off. */
    const enter = (item: Item): TaskCounts => {
      const children = this.childrenOf(item.id);
      const leaf = children === undefined || children.length === 0;
      const counts = leaf ? { total: 1, completed: item.untrackedFinished ? 1 : 0 } : { total: 0, completed: 0 };
      this.counts.set(item, counts);
      if (!leaf) frames.push({ counts, children, next: 0 });
      return counts;
    };
    const add = (to: TaskCounts, from: TaskCounts) => {
      to.total += from.total;
      to.completed += from.completed;
    };
    const top = enter(start);
    while (frames.length > 0) {
      const frame = frames[frames.length - 1];
      if (frame.next === frame.children.length) {
        frames.pop();
        if (frames.length > 0) add(frames[frames.length - 1].counts, frame.counts);
        continue;
      }
      const child = frame.children[frame.next++];
      const memo = this.counts.get(child);
      if (memo !== undefined) {
        add(frame.counts, memo);
        continue;
      }
      const depth = frames.length;
      const counts = enter(child);
      if (frames.length === depth) add(frame.counts, counts);
    }
    return top;
  }
}
