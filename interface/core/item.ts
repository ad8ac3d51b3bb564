// One document item: eight persistent fields, six of them observed. Changes
// made through the mutators are recorded as operations of the current
// transaction once the item's change observer is installed.
import { computed, createAtom, transaction as batch, type IAtom, type IComputedValue } from 'mobx';
import { ROOT_ID } from './ids';
import { ItemSchema, validateOrThrow } from './item-schema';
import { isTracking } from './signals';
import type { RootStore } from './root-store';

/** A time set by the program (a Date), or whatever JSON value a file held. */
export type TimeValue = unknown;

export interface ItemRecord {
  id: string;
  parent_id: string;
  position: string;
  text: string;
  finished: boolean;
  finishedAt: TimeValue;
  createdAt: TimeValue;
  updatedAt: TimeValue;
}

/** The fields a document file holds for each item, in their order. */
export const PERSISTENT_FIELDS = ['id', 'parent_id', 'position', 'text', 'finished', 'finishedAt', 'createdAt', 'updatedAt'] as const;

export const OBSERVED_FIELDS = ['parent_id', 'position', 'text', 'finished', 'finishedAt', 'updatedAt'] as const;
export type ObservedField = (typeof OBSERVED_FIELDS)[number];
type ObservedValues = Pick<ItemRecord, ObservedField>;

/** Where each observed value is held. */
const FIELD_KEYS: Readonly<Record<ObservedField, string>> = {
  parent_id: '_parent_id',
  position: '_position',
  text: '_text',
  finished: '_finished',
  finishedAt: '_finishedAt',
  updatedAt: '_updatedAt',
};

type DerivedName = 'children' | 'hasChildren' | 'progression' | 'isInTrash';

export class Item {
  id = '';
  createdAt: TimeValue = null;
  readonly store: RootStore;
  _hasObserver = false;
  /** Where the item sits in its parent's child list (kept by the pool's child index). */
  childSlot = -1;

  // The observed values, held as plain fields; read through the accessors below.
  private _parent_id: string = ROOT_ID;
  private _position = '';
  private _text = '';
  private _finished = false;
  private _finishedAt: TimeValue = null;
  private _updatedAt: TimeValue = null;
  private atoms: Partial<Record<ObservedField, IAtom>> | undefined;
  private derived: Partial<Record<DerivedName, IComputedValue<unknown>>> | undefined;

  /**
   * Copies the persistent fields the record has, unchanged; a text or mark
   * of another type keeps the field's default (the times keep any value).
   */
  constructor(store: RootStore, record: unknown, lazy = false) {
    this.store = store;
    if (record !== null && typeof record === 'object') {
      const r = record as Record<string, unknown>;
      if (typeof r.id === 'string') this.id = r.id;
      if (typeof r.parent_id === 'string') this._parent_id = r.parent_id;
      if (typeof r.position === 'string') this._position = r.position;
      if (typeof r.text === 'string') this._text = r.text;
      if (typeof r.finished === 'boolean') this._finished = r.finished;
      if (r.finishedAt !== undefined) this._finishedAt = r.finishedAt;
      if (r.createdAt !== undefined) this.createdAt = r.createdAt;
      if (r.updatedAt !== undefined) this._updatedAt = r.updatedAt;
    }
    if (!lazy) this.setupObserver();
  }

  get parent_id(): string {
    this.observed('parent_id');
    return this._parent_id;
  }
  set parent_id(value: string) {
    this.assign('parent_id', value);
  }

  get position(): string {
    this.observed('position');
    return this._position;
  }
  set position(value: string) {
    this.assign('position', value);
  }

  get text(): string {
    this.observed('text');
    return this._text;
  }
  set text(value: string) {
    this.assign('text', value);
  }

  get finished(): boolean {
    this.observed('finished');
    return this._finished;
  }
  set finished(value: boolean) {
    this.assign('finished', value);
  }

  get finishedAt(): TimeValue {
    this.observed('finishedAt');
    return this._finishedAt;
  }
  set finishedAt(value: TimeValue) {
    this.assign('finishedAt', value);
  }

  get updatedAt(): TimeValue {
    this.observed('updatedAt');
    return this._updatedAt;
  }
  set updatedAt(value: TimeValue) {
    this.assign('updatedAt', value);
  }

  // Derived values

  /** The children, sorted by position. */
  get children(): Item[] {
    return this.derive('children', () => this.store.pool.getItemsByParentId(this.id));
  }

  get hasChildren(): boolean {
    return this.derive('hasChildren', () => (this.store.pool.itemsByParentId.get(this.id)?.length ?? 0) > 0);
  }

  /** Progress from 0 to 1, by the setting `progressionMode`. */
  get progression(): number {
    return this.derive('progression', () => this.store.pool.progressTable.progression(this));
  }

  get isInTrash(): boolean {
    return this.derive('isInTrash', () => this.store.pool.isInTrash(this));
  }

  // Mutators

  updateParentId(parentId: string): void {
    this.setupObserver();
    validateOrThrow(ItemSchema.parentId, parentId);
    this.store.pool.assertNotIntoOwnSubtree(this, parentId);
    batch(() => {
      this.parent_id = parentId;
      this.updatedAt = new Date();
    });
  }

  updatePosition(position: string): void {
    this.setupObserver();
    validateOrThrow(ItemSchema.position, position);
    batch(() => {
      this.position = position;
      this.updatedAt = new Date();
    });
  }

  updateText(text: string): void {
    this.setupObserver();
    validateOrThrow(ItemSchema.text, text);
    batch(() => {
      this.text = text;
      this.updatedAt = new Date();
    });
  }

  updateFinished(finished: boolean): void {
    this.setupObserver();
    validateOrThrow(ItemSchema.finished, finished);
    const now = Date.now();
    batch(() => {
      this.finished = finished;
      this.finishedAt = finished ? new Date(now) : null;
      this.updatedAt = new Date(now);
    });
  }

  toggleFinished(): void {
    this.updateFinished(!this._finished);
  }

  /** Raw setter for undo and redo: puts a recorded value back, unchecked, `updatedAt` untouched. */
  updateField(name: ObservedField, value: unknown): void {
    this.setupObserver();
    batch(() => {
      (this as unknown as Record<ObservedField, unknown>)[name] = value;
    });
  }

  toPlain(): ItemRecord {
    return {
      id: this.id,
      parent_id: this._parent_id,
      position: this._position,
      text: this._text,
      finished: this._finished,
      finishedAt: this._finishedAt,
      createdAt: this.createdAt,
      updatedAt: this._updatedAt,
    };
  }

  /** The mark, read without being observed: the progress table observes all marks at once. */
  get untrackedFinished(): boolean {
    return this._finished;
  }

  /** The parent id, read without being observed: for the pool's own bookkeeping. */
  get untrackedParentId(): string {
    return this._parent_id;
  }

  setupObserver(): void {
    this._hasObserver = true;
  }

  /** Sets both times of an item the pool is adding, before it is observed. */
  stampCreation(now: number): void {
    this.createdAt = new Date(now);
    this._updatedAt = new Date(now);
  }

  private observed(name: ObservedField): void {
    const atom = this.atoms?.[name];
    if (atom !== undefined) atom.reportObserved();
    else if (isTracking()) this.observeFirst(name);
  }

  private observeFirst(name: ObservedField): void {
    const atom = createAtom(name, undefined, () => {
      if (this.atoms?.[name] === atom) delete this.atoms[name];
    });
    atom.reportObserved();
    (this.atoms ??= {})[name] = atom;
  }

  private assign<K extends ObservedField>(name: K, value: ObservedValues[K]): void {
    const fields = this as unknown as Record<string, unknown>;
    const key = FIELD_KEYS[name];
    const old = fields[key];
    if (old === value) return;
    this.store.pool.beforeItemChange(this);
    fields[key] = value;
    this.atoms?.[name]?.reportChanged();
    if (name === 'finished') this.store.pool.marksChanged();
    if (!this._hasObserver) return;
    if (name === 'parent_id') this.store.pool.updateParentIndex(this, old as string);
    this.store.transactions.recordOperation({
      type: 'update',
      itemId: this.id,
      property: name,
      oldValue: old,
      newValue: value,
    });
  }

  private derive<T>(name: DerivedName, compute: () => T): T {
    const derived = (this.derived ??= {});
    let value = derived[name] as IComputedValue<T> | undefined;
    if (value === undefined) {
      value = computed(compute, { name });
      derived[name] = value;
    }
    return value.get();
  }
}
