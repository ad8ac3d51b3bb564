// Gathers the tasks of a stack from first-level items: their leaves, directly
// or depth first, each with its text, finished state and breadcrumb.
import type { Item } from '../../core/item';
import { sortByPosition } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import { MAX_STACK_TASKS, type StackOption, type StackTask } from './configuration';

const PSEUDO_PARENTS: ReadonlySet<string> = new Set(['root', 'trash']);

export interface TaskRequest {
  stackOption: StackOption;
  includeBreadcrumb: boolean;
  includeFinishedTasks: boolean;
  itemIds: readonly string[];
}

export class StackTaskGenerator {
  constructor(private readonly store: RootStore) {}

  generateStackTasks({ stackOption, includeBreadcrumb, includeFinishedTasks, itemIds }: TaskRequest): StackTask[] {
    const pool = this.store.pool;
    const items = sortByPosition(itemIds.map((id) => pool.getItemById(id)).filter((item): item is Item => item !== undefined));
    const leaves = stackOption === 'individual' ? this.findDirectLeafItems(items) : this.findRecursiveLeafItems(items);
    const tasks = leaves.map((item) => this.taskOf(item, includeBreadcrumb));
    return includeFinishedTasks ? tasks : tasks.filter((task) => !task.finished);
  }

  /** The items without children, up to the limit. */
  findDirectLeafItems(items: readonly Item[]): Item[] {
    const leaves: Item[] = [];
    for (const item of items) {
      if (leaves.length >= MAX_STACK_TASKS) break;
      if (!item.hasChildren) leaves.push(item);
    }
    return leaves;
  }

  /** The leaves below the items, depth first in position order, up to the limit; safe against parent cycles. */
  findRecursiveLeafItems(items: readonly Item[]): Item[] {
    const leaves: Item[] = [];
    const seen = new Set<Item>();
    const frames: { items: readonly Item[]; next: number }[] = [{ items, next: 0 }];
    while (frames.length > 0 && leaves.length < MAX_STACK_TASKS) {
      const frame = frames[frames.length - 1];
      if (frame.next === frame.items.length) {
        frames.pop();
        continue;
      }
      const item = frame.items[frame.next++];
      if (seen.has(item)) continue;
      seen.add(item);
      const children = this.store.pool.getItemsByParentId(item.id);
      if (children.length === 0) leaves.push(item);
      else frames.push({ items: children, next: 0 });
    }
    return leaves;
  }

  /** The texts of the item's ancestors from the top-level item down to its parent. */
  getBreadcrumb(item: Item): string[] {
    const texts: string[] = [];
    const seen = new Set<Item>([item]);
    let parentId = item.parent_id;
    while (!PSEUDO_PARENTS.has(parentId)) {
      const parent = this.store.pool.getItemById(parentId);
      if (parent === undefined || seen.has(parent)) break;
      seen.add(parent);
      texts.push(parent.text);
      parentId = parent.parent_id;
    }
    return texts.reverse();
  }

  private taskOf(item: Item, includeBreadcrumb: boolean): StackTask {
    const task: StackTask = { id: item.id, text: item.text, finished: item.finished };
    if (includeBreadcrumb) task.breadcrumb = this.getBreadcrumb(item);
    return task;
  }
}
