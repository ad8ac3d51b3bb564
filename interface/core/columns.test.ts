import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from './testing/fake-host';
import { change, id, record, storeWith } from './testing/fixtures';
import type { RootStore } from './root-store';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => fakeHost.reset());

// A > B > C; A has B and B2; X with X1; T in the trash.
const fixture = [
  record('a'),
  record('b', 'a', 'a0'),
  record('b2', 'a', 'a1'),
  record('c', 'b'),
  record('x', 'root', 'a1'),
  record('x1', 'x'),
  record('t', 'trash'),
];

const columnIds = (store: RootStore) => store.columns.allColumns.map((column) => column.columnId);

describe('the column model', () => {
  it('shows the root column alone for an empty document', () => {
    const store = storeWith();
    expect(columnIds(store)).toEqual(['root']);
    expect(store.columns.rootColumn.columnItems).toEqual([]);
    expect(store.columns.rootColumn.getFirstItem()).toBeUndefined();
  });

  it.each([
    ['one item selected with its path', ['x'], ['x'], ['root', 'x']],
    ['path and selection that disagree', ['a', 'b'], ['x'], ['root', 'a', 'b', 'x']],
    ['a selection with an empty path', [], ['a'], ['root', 'a']],
    ['a path id whose item is gone', ['ghost'], [], ['root', 'ghost']],
  ])('derives the columns from %s', (_name, path, selection, expected) => {
    const store = storeWith(fixture);
    store.ui.path.replace(path.map(id));
    store.ui.selection.replace(selection.map(id));
    expect(columnIds(store)).toEqual(expected.map((name) => (name === 'root' ? 'root' : id(name))));
  });

  it('opens an empty column for a selected item without children', () => {
    const store = storeWith(fixture);
    store.ui.selectedItem(id('c'));
    expect(columnIds(store)).toEqual(['root', id('a'), id('b'), id('c')]);
    expect(store.columns.getColumnById(id('c'))!.columnItems).toEqual([]);
  });

  it('disables the first selected item\'s column for a multiple selection and for a drag', () => {
    const store = storeWith(fixture);
    store.ui.selectedItem([id('a'), id('x')]);
    expect(store.columns.getColumnById(id('a'))!.disabled).toBe(true);
    store.ui.selectedItem(id('x'));
    store.ui.setDragging({ status: 'start', isCopy: false, itemId: id('x'), mouseDownX: 0, mouseDownY: 0, cloneOffsetX: 0, cloneOffsetY: 0, cloneWidth: 0, cloneHeight: 0, selection: [id('x')] });
    store.ui.setDragging({ ...store.ui.dragging!, status: 'drag' });
    expect(store.columns.allColumns.filter((column) => column.disabled).map((column) => column.columnId)).toEqual([id('x')]);
  });

  it('keeps column and wrapper identities, and renews a wrapper after its item left', () => {
    const store = storeWith(fixture);
    const root = store.columns.rootColumn;
    store.ui.selectedItem(id('b'));
    const columnA = store.columns.getColumnById(id('a'));
    store.ui.selectedItem(id('x'));
    store.ui.selectedItem(id('b'));
    expect(store.columns.getColumnById(id('a'))).toBe(columnA);
    const wrapperB = columnA!.columnItems[0];
    expect(columnA!.columnItems[0]).toBe(wrapperB);
    change(store, (s) => s.pool.getItemById(id('b'))!.updateParentId(id('x')));
    expect(columnA!.columnItems.map((ci) => ci.item.id)).toEqual([id('b2')]);
    change(store, (s) => s.pool.getItemById(id('b'))!.updateParentId(id('a')));
    expect(columnA!.columnItems.find((ci) => ci.item.id === id('b'))).not.toBe(wrapperB);
    store.columns.clearCache();
    expect(store.columns.getOrCreateColumn('root')).toBe(root);
    expect(store.columns.getOrCreateColumn(id('a'))).not.toBe(columnA);
  });

  it('finds columns and wrappers only among the shown columns', () => {
    const store = storeWith(fixture);
    store.ui.selectedItem(id('b'));
    expect(store.columns.getColumnByChildId(id('c'))?.columnId).toBe(id('b'));
    expect(store.columns.getColumnByChildId(id('t'))).toBeUndefined();
    expect(store.columns.getColumnByChildId(id('ghost'))).toBeUndefined();
    expect(store.columns.getColumnById(id('x'))).toBeUndefined();
    expect(store.columns.getColumnItemByItemId(id('b2'))?.column.columnId).toBe(id('a'));
  });

  it('steps through a column from a list of ids, stopping at the ends', () => {
    const store = storeWith(fixture);
    store.ui.selectedItem(id('b'));
    const column = store.columns.getColumnById(id('a'))!;
    const name = (ci: { item: { text: string } } | undefined) => ci?.item.text;
    expect(name(column.getFirstItemFromList([id('b2'), id('b'), id('x')]))).toBe('b');
    expect(name(column.getLastItemFromList([id('b2'), id('b')]))).toBe('b2');
    expect(name(column.getPreviousItemFromList([id('b')]))).toBeUndefined();
    expect(name(column.getNextItemFromList([id('b')]))).toBe('b2');
    expect(name(column.getNextItemFromList([id('b2')]))).toBeUndefined();
    expect(name(column.getFirstItemFromList([id('x')]))).toBeUndefined();
  });

  it('gives each row its display state', () => {
    const store = storeWith(fixture);
    store.ui.selectedItem(id('b'));
    const states = store.columns.allColumns.flatMap((column) => column.columnItems.map((ci) => `${ci.item.text}:${ci.state}`));
    expect(states).toEqual(['a:path', 'x:none', 'b:selected', 'b2:none', 'c:none']);
  });
});
