// The column model: one column per opened parent, derived from the path and
// the selection; each column lists its parent's children in position order.
// Columns and row wrappers are cached so views keep their identity.
import { computed, makeObservable, type IComputedValue } from 'mobx';
import { ROOT_ID } from './ids';
import type { Item } from './item';
import type { RootStore } from './root-store';
import { rowState, type RowState } from './row-state';

export class ColumnItem {
  // Made when first read: a column of many children draws only some of its rows.
  private hasChildrenValue: IComputedValue<boolean> | undefined;
  private stateValue: IComputedValue<RowState> | undefined;

  constructor(
    readonly column: Column,
    readonly item: Item,
  ) {}

  get hasChildren(): boolean {
    return (this.hasChildrenValue ??= computed(() => this.item.hasChildren, { name: 'hasChildren' })).get();
  }

  get state(): RowState {
    return (this.stateValue ??= computed(() => rowState(this.column.store.ui, this.item.id), { name: 'state' })).get();
  }

  getPreviousItem(): ColumnItem | undefined {
    const items = this.column.columnItems;
    const index = items.indexOf(this);
    return index > 0 ? items[index - 1] : undefined;
  }

  getNextItem(): ColumnItem | undefined {
    const items = this.column.columnItems;
    const index = items.indexOf(this);
    return index >= 0 ? items[index + 1] : undefined;
  }
}

export class Column {
  /** One wrapper per child item, reused while the item stays a child. */
  readonly columnItemsCache = new Map<string, ColumnItem>();

  constructor(
    readonly store: RootStore,
    readonly columnId: string,
  ) {
    makeObservable(this, { parentItem: computed, columnItems: computed, disabled: computed });
  }

  get parentItem(): Item | undefined {
    return this.columnId === ROOT_ID ? undefined : this.store.pool.getItemById(this.columnId);
  }

  get columnItems(): ColumnItem[] {
    const children = this.store.pool.getItemsByParentId(this.columnId);
    const ids = new Set(children.map((child) => child.id));
    for (const id of this.columnItemsCache.keys()) if (!ids.has(id)) this.columnItemsCache.delete(id);
    return children.map((child) => this.getOrCreateColumnItem(child));
  }

  get disabled(): boolean {
    const ui = this.store.ui;
    if (ui.context === 'drag' && ui.selection.includes(this.columnId)) return true;
    return ui.selection.length > 1 && ui.selection[0] === this.columnId;
  }

  getOrCreateColumnItem(item: Item): ColumnItem {
    const cached = this.columnItemsCache.get(item.id);
    if (cached !== undefined && cached.item === item) return cached;
    const created = new ColumnItem(this, item);
    this.columnItemsCache.set(item.id, created);
    return created;
  }

  getFirstItem(): ColumnItem | undefined {
    return this.columnItems[0];
  }

  getLastItem(): ColumnItem | undefined {
    return this.columnItems.at(-1);
  }

  getFirstItemFromList(ids: readonly string[]): ColumnItem | undefined {
    return this.itemsFromList(ids)[0];
  }

  getLastItemFromList(ids: readonly string[]): ColumnItem | undefined {
    return this.itemsFromList(ids).at(-1);
  }

  getPreviousItemFromList(ids: readonly string[]): ColumnItem | undefined {
    const first = this.getFirstItemFromList(ids);
    return first === undefined ? undefined : first.getPreviousItem();
  }

  getNextItemFromList(ids: readonly string[]): ColumnItem | undefined {
    const last = this.getLastItemFromList(ids);
    return last === undefined ? undefined : last.getNextItem();
  }

  /** The column's wrappers whose item id is listed, in position order. */
  private itemsFromList(ids: readonly string[]): ColumnItem[] {
    const wanted = new Set(ids);
    return this.columnItems.filter((columnItem) => wanted.has(columnItem.item.id));
  }
}

export class Columns {
  readonly rootColumn: Column;
  readonly columnsCache = new Map<string, Column>();

  constructor(private readonly store: RootStore) {
    this.rootColumn = new Column(store, ROOT_ID);
    this.columnsCache.set(ROOT_ID, this.rootColumn);
    makeObservable(this, { allColumns: computed });
  }

  /** The columns shown, left to right: root, one per path id, then the first selected item's if missing. */
  get allColumns(): Column[] {
    const ui = this.store.ui;
    const columns = [this.rootColumn];
    for (const id of ui.path) columns.push(this.getOrCreateColumn(id));
    const first = ui.selection[0];
    if (first !== undefined && !columns.some((column) => column.columnId === first)) columns.push(this.getOrCreateColumn(first));
    return columns;
  }

  getOrCreateColumn(parentId: string): Column {
    let column = this.columnsCache.get(parentId);
    if (column === undefined) {
      column = new Column(this.store, parentId);
      this.columnsCache.set(parentId, column);
    }
    return column;
  }

  clearCache(): void {
    this.columnsCache.clear();
    this.columnsCache.set(ROOT_ID, this.rootColumn);
  }

  getColumnById(parentId: string): Column | undefined {
    if (parentId === ROOT_ID) return this.rootColumn;
    return this.allColumns.find((column) => column.columnId === parentId);
  }

  getColumnByChildId(itemId: string): Column | undefined {
    const item = this.store.pool.getItemById(itemId);
    return item === undefined ? undefined : this.getColumnById(item.parent_id);
  }

  getColumnItemByItemId(itemId: string): ColumnItem | undefined {
    for (const column of this.allColumns) {
      const found = column.columnItems.find((columnItem) => columnItem.item.id === itemId);
      if (found !== undefined) return found;
    }
    return undefined;
  }
}
