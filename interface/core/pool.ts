// The open document: every item in storage order, with an id index and a
// child index kept in step with the list and with each item's parent.
import { computed, makeObservable, observable, observe, runInAction, type IArrayDidChange, type IObservableArray } from 'mobx';
import { parseDocument, serializeDocument } from './document-format';
import { DocumentSnapshot } from './document-snapshot';
import { ROOT_ID, TRASH_ID } from './ids';
import { ChildIndex, IdIndex } from './indexes';
import { Item } from './item';
import { ProgressTable } from './progress';
import { isTracking, LazySignal } from './signals';
import { sortByPosition } from './order-keys';
import type { RootStore } from './root-store';
import { TEXT } from './texts';

export class Pool {
  readonly store: RootStore;
  readonly items: IObservableArray<Item> = observable.array<Item>([], { deep: false });
  readonly itemsById = new IdIndex();
  readonly itemsByParentId = new ChildIndex();
  /** True only while a document is being loaded: nothing is recorded meanwhile. */
  isLoading = false;

  /** Ids held by more than one item of the list. */
  private readonly duplicateIds = new Set<string>();
  /** Set while the whole list is emptied: the indexes are then emptied at once. */
  private bulkRemoval = false;
  /** Set while a change of the list is indexed and recorded by its maker. */
  private silentChange = false;
  /** Snapshots of the file text being written. */
  private readonly snapshots = new Set<DocumentSnapshot>();
  /** Reported whenever any item's mark changes. */
  private readonly marks = new LazySignal('marks');

  constructor(store: RootStore) {
    this.store = store;
    observe(this.items, (change) => this.itemsChanged(change));
    makeObservable(this, {
      activeItems: computed,
      trashedItems: computed,
      hasActiveItems: computed,
      hasTrashedItems: computed,
      progressTable: computed({ keepAlive: true }),
    });
  }

  get activeItems(): Item[] {
    return this.getItemsRecursively(ROOT_ID);
  }

  get trashedItems(): Item[] {
    return this.getItemsRecursively(TRASH_ID);
  }

  /** The progress of every item for the document as it stands, filled on demand. */
  get progressTable(): ProgressTable {
    this.itemsByParentId.observeAll();
    this.marks.observe();
    const lists = this.itemsByParentId;
    return new ProgressTable(this.store.configuration.get('progressionMode'), (parentId) => lists.peek(parentId));
  }

  marksChanged(): void {
    this.marks.changed();
  }

  get hasActiveItems(): boolean {
    return (this.itemsByParentId.get(ROOT_ID)?.length ?? 0) > 0;
  }

  get hasTrashedItems(): boolean {
    return (this.itemsByParentId.get(TRASH_ID)?.length ?? 0) > 0;
  }

  /** Appends a new, observed item built from the record, created and updated now. */
  addItem(record: unknown): Item {
    const item = new Item(this.store, record, true);
    item.stampCreation(Date.now());
    item.setupObserver();
    runInAction(() => this.items.push(item));
    return item;
  }

  /**
   * Appends new, observed items built from the records, as `addItem` on each
   * in turn would, in one change of the list: each is recorded as added, in
   * the order given.
   */
  addItems(records: readonly unknown[]): Item[] {
    if (records.length < 2) return records.map((record) => this.addItem(record));
    const now = Date.now();
    const items: Item[] = new Array(records.length);
    for (let index = 0; index < records.length; index++) {
      const item = new Item(this.store, records[index], true);
      item.stampCreation(now);
      item.setupObserver();
      items[index] = item;
    }
    runInAction(() => this.items.spliceWithArray(this.items.length, 0, items));
    return items;
  }

  removeItemById(id: string): void {
    const item = this.itemsById.peek(id);
    if (item === undefined) throw new Error(TEXT.itemNotFound(id));
    this.removeItemByItem(item);
  }

  removeItemByItem(item: Item): void {
    const index = this.items.lastIndexOf(item);
    if (index < 0) return;
    runInAction(() => this.items.splice(index, 1));
  }

  /**
   * Removes those of the items that are in the list, as `removeItemByItem` on
   * each in turn would, in one pass over the list: each is recorded as
   * removed, in the order given.
   */
  removeItems(items: Iterable<Item>): void {
    const leaving = items instanceof Set ? (items as ReadonlySet<Item>) : new Set(items);
    if (leaving.size === 0) return;
    if (leaving.size === 1) {
      for (const item of leaving) this.removeItemByItem(item);
      return;
    }
    const list = this.items.slice();
    const kept: Item[] = [];
    const found = new Set<Item>();
    for (let index = 0; index < list.length; index++) {
      const item = list[index];
      if (leaving.has(item)) found.add(item);
      else kept.push(item);
    }
    if (found.size === 0) return;
    const removed = found.size === leaving.size ? [...leaving] : [...leaving].filter((item) => found.has(item));
    runInAction(() => {
      this.silentChange = true;
      try {
        this.items.replace(kept);
      } finally {
        this.silentChange = false;
      }
      let survivors: Set<string> | undefined;
      for (let index = 0; index < removed.length; index++) {
        const item = removed[index];
        if (this.unindex(item)) (survivors ??= new Set()).add(item.id);
      }
      if (survivors !== undefined) this.indexSurvivors(survivors, kept);
      if (this.isLoading) return;
      const transactions = this.store.transactions;
      for (let index = 0; index < removed.length; index++) {
        const item = removed[index];
        transactions.recordOperation({ type: 'remove', itemId: item.id, itemData: item.toPlain() });
      }
    });
  }

  trashItemById(id: string): void {
    const item = this.itemsById.peek(id);
    if (item === undefined) throw new Error(TEXT.itemNotFound(id));
    this.trashItemByItem(item);
  }

  trashItemByItem(item: Item): void {
    item.updateParentId(TRASH_ID);
  }

  getItemById(id: string): Item | undefined {
    return this.itemsById.get(id);
  }

  /** A fresh copy of the parent's children, sorted by position (stable). */
  getItemsByParentId(parentId: string): Item[] {
    const list = this.itemsByParentId.get(parentId);
    return list === undefined ? [] : sortByPosition([...list]);
  }

  /** Every item below the parent: each level's children before their descendants. */
  getItemsRecursively(parentId: string): Item[] {
    // Outside a reaction nothing needs to be observed: the lists are read as they stand.
    const tracked = isTracking();
    const lists = this.itemsByParentId;
    const result: Item[] = [];
    const seen = new Set<Item>();
    // Each entered item's children are appended together; per level, the next of them to enter and the end of their run.
    const next: number[] = [];
    const end: number[] = [];
    const enter = (id: string) => {
      const list = tracked ? lists.get(id) : lists.peek(id);
      if (list === undefined) return;
      const children = list.length === 1 ? list : sortByPosition([...list]);
      const from = result.length;
      for (const child of children) if (!seen.has(child)) result.push(child);
      for (let index = from; index < result.length; index++) seen.add(result[index]);
      if (result.length === from) return;
      next.push(from);
      end.push(result.length);
    };
    enter(parentId);
    while (next.length > 0) {
      const top = next.length - 1;
      if (next[top] === end[top]) {
        next.pop();
        end.pop();
      } else {
        enter(result[next[top]++].id);
      }
    }
    return result;
  }

  /** Empties the list (each item recorded as removed), then both indexes. */
  clear(): void {
    runInAction(() => {
      this.bulkRemoval = true;
      try {
        this.items.clear();
      } finally {
        this.bulkRemoval = false;
        this.itemsById.clear();
        this.itemsByParentId.clear();
        this.duplicateIds.clear();
      }
    });
  }

  addToParentIndex(item: Item): void {
    this.itemsByParentId.add(item, item.untrackedParentId);
  }

  removeFromParentIndex(item: Item): void {
    this.itemsByParentId.remove(item, item.untrackedParentId);
  }

  updateParentIndex(item: Item, oldParentId: string): void {
    this.itemsByParentId.remove(item, oldParentId);
    this.itemsByParentId.append(item, item.untrackedParentId);
  }

  /** True when the item lies in the trash; false for an item on or below a parent cycle. */
  isInTrash(item: Item): boolean {
    const seen = new Set<Item>();
    let current: Item | undefined = item;
    while (current !== undefined && !seen.has(current)) {
      seen.add(current);
      const parentId = current.parent_id;
      if (parentId === TRASH_ID) return true;
      if (parentId === ROOT_ID) return false;
      current = this.getItemById(parentId);
    }
    return false;
  }

  /** True when `id` is `ancestorId` itself or lies below it (safe against parent cycles). */
  isWithinSubtree(id: string, ancestorId: string): boolean {
    const seen = new Set<string>();
    let current: string | undefined = id;
    while (current !== undefined && !seen.has(current)) {
      if (current === ancestorId) return true;
      seen.add(current);
      current = this.itemsById.get(current)?.parent_id;
    }
    return false;
  }

  /** Refuses a new parent that is the item itself or one of its descendants. */
  assertNotIntoOwnSubtree(item: Item, parentId: string): void {
    if (this.isWithinSubtree(parentId, item.id)) throw new Error(TEXT.moveIntoOwnSubtree(item.id, parentId));
  }

  /** The file text of the pool. */
  poolToJSON(): string {
    return serializeDocument(this.items.map((item) => item.toPlain()));
  }

  /** The file text as it stands now, to be written out a piece at a time; close it when done. */
  snapshot(): DocumentSnapshot {
    const snapshot = new DocumentSnapshot(this.items.slice(), (closed) => this.snapshots.delete(closed));
    this.snapshots.add(snapshot);
    return snapshot;
  }

  /** Called before an item changes: the open snapshots keep the text it had. */
  beforeItemChange(item: Item): void {
    for (const snapshot of this.snapshots) snapshot.keep(item);
  }

  /** Replaces the whole pool with the items of a file text, recording nothing; empties undo and redo. */
  JSONToPool(text: string): void {
    this.elementsToPool(parseDocument(text));
  }

  /** Replaces the whole pool with the parsed elements of a file text, as `JSONToPool` does. */
  elementsToPool(elements: readonly unknown[]): void {
    runInAction(() => {
      this.isLoading = true;
      this.bulkRemoval = true;
      try {
        this.itemsById.clear();
        this.itemsByParentId.clear();
        this.duplicateIds.clear();
        const items: Item[] = new Array(elements.length);
        const byId = new Map<string, Item>();
        const groups = new Map<string, Item[]>();
        for (let index = 0; index < elements.length; index++) {
          const element = elements[index];
          if (element === null) throw new Error(TEXT.documentInvalidElement(index));
          const item = new Item(this.store, element, true);
          if (byId.has(item.id)) this.duplicateIds.add(item.id);
          byId.set(item.id, item);
          const parentId = item.untrackedParentId;
          const group = groups.get(parentId);
          if (group === undefined) groups.set(parentId, [item]);
          else group.push(item);
          items[index] = item;
        }
        this.itemsById.replaceAll(byId);
        this.items.replace(items);
        this.itemsByParentId.replaceAll(groups);
      } catch (error) {
        this.items.clear();
        this.itemsById.clear();
        this.itemsByParentId.clear();
        this.duplicateIds.clear();
        throw error;
      } finally {
        this.bulkRemoval = false;
        this.isLoading = false;
        this.store.transactions.clearHistory();
      }
    });
  }

  private itemsChanged(change: IArrayDidChange<Item>): void {
    // While loading, the loader builds both indexes itself and nothing is recorded.
    if (this.isLoading || this.silentChange) return;
    const added = change.type === 'splice' ? change.added : [change.newValue];
    const removed = change.type === 'splice' ? change.removed : [change.oldValue];
    for (const item of added) this.index(item);
    for (const item of removed) if (this.unindex(item)) this.indexSurvivors(new Set([item.id]), this.items);
    const transactions = this.store.transactions;
    for (const item of added) transactions.recordOperation({ type: 'add', itemId: item.id, itemData: item.toPlain() });
    for (const item of removed) transactions.recordOperation({ type: 'remove', itemId: item.id, itemData: item.toPlain() });
  }

  private index(item: Item): void {
    const indexed = this.itemsById.peek(item.id);
    if (indexed === undefined) {
      this.itemsById.set(item.id, item);
      this.itemsByParentId.append(item, item.untrackedParentId);
    } else if (indexed !== item) {
      this.duplicateIds.add(item.id);
    }
  }

  /** Takes a removed item out of the indexes; true when another holder of its id must take its place. */
  private unindex(item: Item): boolean {
    if (this.bulkRemoval) {
      if (this.itemsById.peek(item.id) === item) this.itemsById.delete(item.id);
      return false;
    }
    // A duplicate that is not the indexed one may still sit in the child index.
    this.itemsByParentId.remove(item, item.untrackedParentId);
    if (this.itemsById.peek(item.id) !== item) return false;
    this.itemsById.delete(item.id);
    return this.duplicateIds.has(item.id);
  }

  /** After the indexed holders of shared ids left, the last remaining holder of each takes its place. */
  private indexSurvivors(ids: Set<string>, remaining: readonly Item[]): void {
    const last = new Map<string, Item>();
    const counts = new Map<string, number>();
    for (const candidate of remaining) {
      if (!ids.has(candidate.id)) continue;
      last.set(candidate.id, candidate);
      counts.set(candidate.id, (counts.get(candidate.id) ?? 0) + 1);
    }
    for (const id of ids) {
      if ((counts.get(id) ?? 0) < 2) this.duplicateIds.delete(id);
      const survivor = last.get(id);
      if (survivor === undefined) continue;
      this.itemsById.set(id, survivor);
      this.itemsByParentId.add(survivor, survivor.untrackedParentId);
    }
  }
}
