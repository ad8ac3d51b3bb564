import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command } from '../../core/command';
import type { RootStore } from '../../core/root-store';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { buildDestinationTree, firstMatchIndex, searchDestinationTree } from './destination-tree';
import { MoveToItemCommand, RestoreItemsCommand } from './move-commands';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// A { A1 { A1a }, A2 }, B { B1 }, C; trash: T { T1 }
const DOC = [
  record('A', 'root', 'a0'),
  record('B', 'root', 'a1'),
  record('C', 'root', 'a2'),
  record('A1', 'A', 'a0'),
  record('A2', 'A', 'a1'),
  record('A1a', 'A1', 'a0'),
  record('B1', 'B', 'a0'),
  record('T', 'trash', 'a0'),
  record('T1', 'T', 'a0'),
];

const parentOf = (store: RootStore, name: string) => store.pool.getItemById(id(name))!.parent_id;
const childrenOf = (store: RootStore, parent: string) =>
  store.pool.getItemsByParentId(parent === 'root' ? parent : id(parent)).map((item) => item.text);
const texts = (rows: { text: string }[]) => rows.map((row) => row.text);

function run(store: RootStore, command: Command<unknown>) {
  store.commands.executeCommand(command);
}

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe('destination tree', () => {
  it('walks the active items depth-first under Root, leaving out the moved subtrees', () => {
    const store = storeWith(DOC);
    const rows = buildDestinationTree(store.pool, [id('A1')]);
    expect(rows.map((row) => [row.text, row.level, row.hasChildren, row.isLastAtLevel])).toEqual([
      ['Root', 0, true, []],
      ['A', 1, true, [false]],
      ['A2', 2, false, [false, true]],
      ['B', 1, true, [false]],
      ['B1', 2, false, [false, true]],
      ['C', 1, false, [true]],
    ]);
  });

  it('stops at 100 rows; the search reaches later items with their ancestors', () => {
    const many = Array.from({ length: 150 }, (_, n) => record(`i${n}z`, 'root', `a${String(n).padStart(3, '0')}`, { text: `Item ${n}` }));
    const store = storeWith([...many, record('Deep', 'i149z', 'a0')]);
    const rows = buildDestinationTree(store.pool, []);
    expect(rows).toHaveLength(100);
    expect(rows[99].text).toBe('Item 98');
    const found = searchDestinationTree(store.pool, [], ' deep ');
    expect(found.map((row) => [row.text, row.level, row.hasChildren])).toEqual([
      ['Root', 0, true],
      ['Item 149', 1, true],
      ['Deep', 2, false],
    ]);
  });

  it('searches without case, never offers moved items, and is empty without a match', () => {
    const store = storeWith(DOC);
    expect(texts(searchDestinationTree(store.pool, [id('A1')], 'a1'))).toEqual([]);
    expect(texts(searchDestinationTree(store.pool, [id('B')], 'a1'))).toEqual(['Root', 'A', 'A1', 'A1a']);
    // An ancestor kept for its match shows that it has children; so does a match with hidden children.
    const rows = searchDestinationTree(store.pool, [], 'b');
    expect(rows.map((row) => [row.text, row.hasChildren])).toEqual([
      ['Root', true],
      ['B', true],
      ['B1', false],
    ]);
    expect(searchDestinationTree(store.pool, [], 'A2').find((row) => row.text === 'A')!.hasChildren).toBe(true);
    expect(texts(searchDestinationTree(store.pool, [], 'T1'))).toEqual([]);
  });

  it('highlights the first row that holds the query', () => {
    const store = storeWith(DOC);
    const rows = searchDestinationTree(store.pool, [], 'b1');
    expect(firstMatchIndex(rows, 'b1')).toBe(2);
    expect(firstMatchIndex(rows, 'zz')).toBe(0);
    expect(firstMatchIndex(rows, '  ')).toBe(0);
  });
});

describe('moving', () => {
  it('moves two siblings with their subtrees after the target\'s children and selects them', () => {
    const store = storeWith(DOC);
    store.ui.selectedItem([id('B'), id('A')]);
    run(store, new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: id('C') }));
    expect(childrenOf(store, 'C')).toEqual(['A', 'B']);
    expect(childrenOf(store, 'A')).toEqual(['A1', 'A2']);
    expect([...store.ui.selection]).toEqual([id('A'), id('B')]);
    store.transactions.undo();
    expect(childrenOf(store, 'root')).toEqual(['A', 'B', 'C']);
    store.transactions.redo();
    expect(childrenOf(store, 'C')).toEqual(['A', 'B']);
  });

  it('moves an item under its own parent to the end of that column', () => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('A1'));
    run(store, new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: id('A') }));
    expect(childrenOf(store, 'A')).toEqual(['A2', 'A1']);
    store.ui.selectedItem(id('C'));
    run(store, new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: 'root' }));
    expect(parentOf(store, 'C')).toBe('root');
  });

  it.each([
    ['itself', 'A'],
    ['an item inside it', 'A1a'],
    ['a missing item', 'gone'],
  ])('refuses a move into %s and changes nothing', (_name, target) => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('A'));
    const before = store.pool.poolToJSON();
    expect(() => run(store, new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: id(target) }))).toThrow(
      'No operations to commit, trigger: MoveToItemWithCommandMenu',
    );
    expect(store.pool.poolToJSON()).toBe(before);
    expect(store.transactions.canUndo).toBe(false);
  });
});

describe('restoring', () => {
  it('restores to Root after the last root item and selects the restored items', () => {
    const store = storeWith(DOC);
    run(store, new RestoreItemsCommand('RestoreItems', { items: [id('T')], destinationParentId: 'root' }));
    expect(childrenOf(store, 'root')).toEqual(['A', 'B', 'C', 'T']);
    expect(childrenOf(store, 'T')).toEqual(['T1']);
    expect([...store.ui.selection]).toEqual([id('T')]);
    store.transactions.undo();
    expect(parentOf(store, 'T')).toBe('trash');
  });

  it.each([
    ['a missing destination', id('gone'), 'Destination parent with id gone00000000000000000000 not found'],
    ['a trashed destination', id('T1'), 'Cannot restore items to a trashed parent'],
  ])('refuses %s and changes nothing', (_name, destination, message) => {
    const store = storeWith(DOC);
    const before = store.pool.poolToJSON();
    expect(() => run(store, new RestoreItemsCommand('RestoreItems', { items: [id('T')], destinationParentId: destination }))).toThrow(message);
    expect(store.pool.poolToJSON()).toBe(before);
  });

  it('skips ids that no longer exist instead of failing after the move', () => {
    const store = storeWith(DOC);
    run(store, new RestoreItemsCommand('RestoreItems', { items: [id('gone'), id('T')], destinationParentId: id('B') }));
    expect(childrenOf(store, 'B')).toEqual(['B1', 'T']);
    expect([...store.ui.selection]).toEqual([id('T')]);
    expect(store.transactions.canUndo).toBe(true);
  });

  it('refuses to put an item under its own descendant', () => {
    const store = storeWith(DOC);
    const before = store.pool.poolToJSON();
    expect(() => run(store, new RestoreItemsCommand('RestoreItems', { items: [id('B'), id('A')], destinationParentId: id('A1') }))).toThrow(
      'Cannot move item',
    );
    expect(store.pool.poolToJSON()).toBe(before);
  });
});
