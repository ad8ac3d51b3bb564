// Turns the first-level items of a print into its tickets, by one of four
// strategies. Every walk stops as a whole once the list holds MAX_PRINT_ITEMS
// tickets, and none follows a parent cycle of a damaged file.
import { isPseudoParent } from '../../core/ids';
import type { Item } from '../../core/item';
import { sortByPosition } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import type { PrintItem } from './print-item';
import { MAX_PRINT_ITEMS, type PrintOption } from './print-options';

export interface PrintRequest {
  printOption: PrintOption | string;
  includeBreadcrumb: boolean;
  includeFinishedTasks: boolean;
  /** The first-level items, in any order. */
  itemIds: readonly string[];
}

type Strategy = (this: PrintDataService, ids: readonly string[], includeBreadcrumb: boolean) => PrintItem[];

interface Frame {
  ids: readonly string[];
  next: number;
  /** The folder whose children these are; absent for the first level. */
  owner?: string;
}

export class PrintDataService {
  constructor(private readonly store: RootStore) {}

  generatePrintItems(request: PrintRequest): PrintItem[] {
    const strategy = Object.hasOwn(STRATEGIES, request.printOption) ? STRATEGIES[request.printOption as PrintOption] : undefined;
    if (strategy === undefined) return [];
    const pool = this.store.pool;
    const found = request.itemIds.map((id) => pool.getItemById(id)).filter((item): item is Item => item !== undefined);
    const firstLevel = sortByPosition(found).map((item) => item.id);
    const tickets = strategy.call(this, firstLevel, request.includeBreadcrumb);
    if (request.includeFinishedTasks) return tickets;
    return tickets.filter((ticket) => pool.getItemById(ticket.id!)?.finished !== true);
  }

  /** The texts of the item's ancestors below root (or trash), outermost first. */
  getBreadcrumb(id: string): string[] {
    const pool = this.store.pool;
    const item = pool.getItemById(id);
    if (item === undefined) return [];
    const texts: string[] = [];
    const seen = new Set<string>([id]);
    let parentId = item.parent_id;
    while (!isPseudoParent(parentId) && !seen.has(parentId)) {
      const parent = pool.getItemById(parentId);
      if (parent === undefined) break;
      seen.add(parentId);
      texts.unshift(parent.text);
      parentId = parent.parent_id;
    }
    return texts;
  }

  /** "individual": the first-level leaves; folders are skipped. */
  findDirectLeafItems(ids: readonly string[], includeBreadcrumb: boolean): PrintItem[] {
    const tickets: PrintItem[] = [];
    for (const id of ids) {
      if (tickets.length >= MAX_PRINT_ITEMS) break;
      const item = this.store.pool.getItemById(id);
      if (item !== undefined && !item.hasChildren) tickets.push(this.taskTicket(item, includeBreadcrumb));
    }
    return tickets;
  }

  /** "individual_recursive": every leaf below the first level, depth first, in pre-order. */
  findRecursiveLeafItems(ids: readonly string[], includeBreadcrumb: boolean): PrintItem[] {
    const tickets: PrintItem[] = [];
    this.walk(ids, tickets, (item) => {
      if (!item.hasChildren) {
        tickets.push(this.taskTicket(item, includeBreadcrumb));
        return [];
      }
      return this.store.pool.getItemsByParentId(item.id);
    });
    return tickets;
  }

  /** "folder_or_task": first-level leaves as tasks, first-level folders with their leaf children as checklist. */
  findFolderOrTaskItems(ids: readonly string[], includeBreadcrumb: boolean): PrintItem[] {
    const tickets: PrintItem[] = [];
    for (const id of ids) {
      if (tickets.length >= MAX_PRINT_ITEMS) break;
      const item = this.store.pool.getItemById(id);
      if (item === undefined) continue;
      if (!item.hasChildren) tickets.push(this.taskTicket(item, includeBreadcrumb));
      else this.pushFolderTicket(tickets, item, this.store.pool.getItemsByParentId(item.id), includeBreadcrumb);
    }
    return tickets;
  }

  /** "folder_or_task_recursive": every folder with leaf children, each before its sub-folders. */
  findFolderOrTaskRecursiveItems(ids: readonly string[], includeBreadcrumb: boolean): PrintItem[] {
    const tickets: PrintItem[] = [];
    this.walk(ids, tickets, (item) => {
      if (!item.hasChildren) {
        tickets.push(this.taskTicket(item, includeBreadcrumb));
        return [];
      }
      const children = this.store.pool.getItemsByParentId(item.id);
      this.pushFolderTicket(tickets, item, children, includeBreadcrumb);
      return children.filter((child) => child.hasChildren);
    });
    return tickets;
  }

  /**
   * Depth-first over the ids: `visit` examines one item and gives the items to walk
   * before the next id. The limit test runs before each item; a full list ends the
   * whole walk. An item already on the path down (a parent cycle) is not entered again.
   */
  private walk(ids: readonly string[], tickets: readonly PrintItem[], visit: (item: Item) => readonly Item[]): void {
    const pool = this.store.pool;
    const path = new Set<string>();
    const stack: Frame[] = [{ ids, next: 0 }];
    while (stack.length > 0) {
      const frame = stack[stack.length - 1];
      if (frame.next >= frame.ids.length) {
        stack.pop();
        if (frame.owner !== undefined) path.delete(frame.owner);
        continue;
      }
      if (tickets.length >= MAX_PRINT_ITEMS) return;
      const id = frame.ids[frame.next++];
      const item = pool.getItemById(id);
      if (item === undefined || path.has(id)) continue;
      const below = visit(item);
      if (below.length === 0) continue;
      path.add(id);
      stack.push({ ids: below.map((child) => child.id), next: 0, owner: id });
    }
  }

  private taskTicket(item: Item, includeBreadcrumb: boolean): PrintItem {
    return { id: item.id, title: item.text, checklist: [], breadcrumb: includeBreadcrumb ? this.getBreadcrumb(item.id) : [] };
  }

  /** A folder's ticket, kept only when at least one child is a leaf. */
  private pushFolderTicket(tickets: PrintItem[], folder: Item, children: readonly Item[], includeBreadcrumb: boolean): void {
    const checklist = children.filter((child) => !child.hasChildren).map((child) => child.text);
    if (checklist.length === 0) return;
    tickets.push({ ...this.taskTicket(folder, includeBreadcrumb), checklist });
  }
}

const STRATEGIES: Readonly<Record<PrintOption, Strategy>> = {
  individual: PrintDataService.prototype.findDirectLeafItems,
  individual_recursive: PrintDataService.prototype.findRecursiveLeafItems,
  folder_or_task: PrintDataService.prototype.findFolderOrTaskItems,
  folder_or_task_recursive: PrintDataService.prototype.findFolderOrTaskRecursiveItems,
};
