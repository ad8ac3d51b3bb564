// The pool's two indexes: plain maps whose reads are observed per key.
import { KeyedSignal, LazySignal } from './signals';
import type { Item } from './item';

/** Id index: id to item. Reads are tracked per id; whole-map reads by one signal. */
export class IdIndex implements ReadonlyMap<string, Item> {
  private map = new Map<string, Item>();
  private readonly keySignal = new KeyedSignal('itemsById');
  private readonly allSignal = new LazySignal('itemsById.all');

  get(id: string): Item | undefined {
    this.keySignal.observe(id);
    return this.map.get(id);
  }

  has(id: string): boolean {
    this.keySignal.observe(id);
    return this.map.has(id);
  }

  get size(): number {
    this.allSignal.observe();
    return this.map.size;
  }

  keys(): MapIterator<string> {
    this.allSignal.observe();
    return this.map.keys();
  }

  values(): MapIterator<Item> {
    this.allSignal.observe();
    return this.map.values();
  }

  entries(): MapIterator<[string, Item]> {
    this.allSignal.observe();
    return this.map.entries();
  }

  forEach(callback: (value: Item, key: string, map: ReadonlyMap<string, Item>) => void): void {
    this.allSignal.observe();
    this.map.forEach((value, key) => callback(value, key, this));
  }

  [Symbol.iterator](): MapIterator<[string, Item]> {
    return this.entries();
  }

  /** Untracked lookup for the pool's own bookkeeping. */
  peek(id: string): Item | undefined {
    return this.map.get(id);
  }

  set(id: string, item: Item): void {
    this.map.set(id, item);
    this.keySignal.changed(id);
    this.allSignal.changed();
  }

  delete(id: string): void {
    if (!this.map.delete(id)) return;
    this.keySignal.changed(id);
    this.allSignal.changed();
  }

  /** Takes the map over as the index. */
  replaceAll(entries: Map<string, Item>): void {
    this.map = entries;
    this.keySignal.changedAll();
    this.allSignal.changed();
  }

  clear(): void {
    this.replaceAll(new Map());
  }
}

/**
 * Child index: parent id to its children in the order they entered the list.
 * Each item knows its slot in its parent's list, so taking it out costs the
 * same whatever the list's length: the slot is left empty, and the list is
 * closed up before it is next read.
 */
export class ChildIndex implements ReadonlyMap<string, readonly Item[]> {
  private lists = new Map<string, Item[]>();
  /** Lists with empty slots, and how many each holds. */
  private readonly holes = new Map<string, number>();
  private readonly keySignal = new KeyedSignal('itemsByParentId');
  private readonly allSignal = new LazySignal('itemsByParentId.all');

  get(parentId: string): readonly Item[] | undefined {
    this.keySignal.observe(parentId);
    return this.list(parentId);
  }

  has(parentId: string): boolean {
    this.keySignal.observe(parentId);
    return this.lists.has(parentId);
  }

  get size(): number {
    this.allSignal.observe();
    return this.lists.size;
  }

  keys(): MapIterator<string> {
    this.allSignal.observe();
    return this.lists.keys();
  }

  values(): MapIterator<readonly Item[]> {
    this.allSignal.observe();
    this.closeAll();
    return this.lists.values();
  }

  entries(): MapIterator<[string, readonly Item[]]> {
    this.allSignal.observe();
    this.closeAll();
    return this.lists.entries();
  }

  forEach(callback: (value: readonly Item[], key: string, map: ReadonlyMap<string, readonly Item[]>) => void): void {
    this.allSignal.observe();
    this.closeAll();
    this.lists.forEach((value, key) => callback(value, key, this));
  }

  [Symbol.iterator](): MapIterator<[string, readonly Item[]]> {
    return this.entries();
  }

  /** Untracked lookup: the list as it stands, for readers that observe all lists at once. */
  peek(parentId: string): readonly Item[] | undefined {
    return this.list(parentId);
  }

  /** Observes every list at once: any change of any list is reported. */
  observeAll(): void {
    this.allSignal.observe();
  }

  /** Appends the item to the list of parentId unless it is already there. */
  add(item: Item, parentId: string): void {
    const list = this.lists.get(parentId);
    if (list !== undefined && list[item.childSlot] === item) return;
    this.append(item, parentId);
  }

  /** Appends an item known not to be in the list of parentId. */
  append(item: Item, parentId: string): void {
    let list = this.lists.get(parentId);
    if (list === undefined) this.lists.set(parentId, (list = []));
    item.childSlot = list.length;
    list.push(item);
    this.changed(parentId);
  }

  /** Takes the item out of the list of parentId, dropping the list when it empties. */
  remove(item: Item, parentId: string): void {
    let list = this.lists.get(parentId);
    if (list === undefined) return;
    let slot = item.childSlot;
    if (list[slot] !== item) {
      list = this.list(parentId)!;
      slot = list.lastIndexOf(item);
      if (slot < 0) return;
    }
    const holes = this.holes.get(parentId) ?? 0;
    if (holes + 1 === list.length) {
      this.lists.delete(parentId);
      this.holes.delete(parentId);
    } else if (slot === list.length - 1) {
      list.pop();
    } else {
      (list as (Item | undefined)[])[slot] = undefined;
      this.holes.set(parentId, holes + 1);
    }
    item.childSlot = -1;
    this.changed(parentId);
  }

  /** Takes the groups over as the index. */
  replaceAll(groups: Map<string, Item[]>): void {
    for (const list of groups.values()) for (let slot = 0; slot < list.length; slot++) list[slot].childSlot = slot;
    this.lists = groups;
    this.holes.clear();
    this.keySignal.changedAll();
    this.allSignal.changed();
  }

  clear(): void {
    this.replaceAll(new Map());
  }

  /** The list of parentId with its empty slots closed up. */
  private list(parentId: string): Item[] | undefined {
    const list = this.lists.get(parentId);
    if (list !== undefined && this.holes.has(parentId)) this.close(parentId, list);
    return list;
  }

  private close(parentId: string, list: Item[]): void {
    let kept = 0;
    for (const item of list as (Item | undefined)[]) {
      if (item === undefined) continue;
      item.childSlot = kept;
      list[kept++] = item;
    }
    list.length = kept;
    this.holes.delete(parentId);
  }

  private closeAll(): void {
    for (const parentId of [...this.holes.keys()]) this.close(parentId, this.lists.get(parentId)!);
  }

  private changed(parentId: string): void {
    this.keySignal.changed(parentId);
    this.allSignal.changed();
  }
}
