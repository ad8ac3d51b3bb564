// Every bulk command on a document of a few thousand items: one undo step that
// puts back exactly the document before it, a redo that gives exactly the
// document after it, indexes in step with the list throughout, and the views'
// reactions run once per step, not once per item.
import { autorun, runInAction } from 'mobx';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command } from '../../core/command';
import { ROOT_ID, TRASH_ID } from '../../core/ids';
import { orderKeysFirst } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { ItemRecord } from '../../core/item';
import { MoveToItemCommand, RestoreItemsCommand } from '../../dialogs/move/move-commands';
import { EmptyTrashCommand } from '../../dialogs/trash/trash-commands';
import { CutCommand, PasteCommand } from '../../views/clipboard/clipboardCommands';
import { DuplicateSelectionWithDragCommand, MoveSelectionWithDragCommand } from '../../views/pointer/dropCommands';
import { settle } from '../../views/testing/outline';
import { RemoveEmptyItemsCommand, SortFinishedItemsCommand, TrashFinishedItemsCommand } from './cleanup';
import { DeleteSelectionCommand } from './delete';
import { DuplicateSelectionCommand } from './duplicate';
import { ToggleFinishedCommand } from './finish';
import { IndentCommand, UnindentCommand } from './indent';
import { MoveSelectionDownCommand, MoveSelectionFirstCommand, MoveSelectionLastCommand, MoveSelectionUpCommand } from './reorder';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const TOPS = 40;
const CHILDREN = 25;
const idOf = (n: number) => `b${n.toString(36).padStart(23, '0')}`;

/**
 * 40 top items of 25 children each, four children in five with one grandchild
 * (1,840 items); some finished, some blank; and a trash of 5 such children.
 */
function largeDocument(): ItemRecord[] {
  const records: ItemRecord[] = [];
  const add = (parent: string, position: string, n: number) => {
    const finished = n % 3 === 0;
    const id = idOf(records.length);
    records.push({
      id,
      parent_id: parent,
      position,
      text: n % 7 === 0 ? ' ' : `item ${records.length}`,
      finished,
      finishedAt: finished ? '2025-01-02T00:00:00.000Z' : null,
      createdAt: '2025-01-01T00:00:00.000Z',
      updatedAt: '2025-01-01T00:00:00.000Z',
    });
    return id;
  };
  orderKeysFirst(TOPS).forEach((topKey, t) => {
    const top = add(ROOT_ID, topKey, t + 1);
    orderKeysFirst(CHILDREN).forEach((key, c) => {
      const child = add(top, key, c);
      if (c % 5 !== 4) add(child, 'a0', c + t);
    });
  });
  orderKeysFirst(5).forEach((key, n) => add(add(TRASH_ID, key, n + 1), 'a0', n));
  return records;
}

/** Everything undo must restore: each item's fields but the two times, and the indexes agreeing with the list. */
function documentState(store: RootStore) {
  const pool = store.pool;
  const unindexed = pool.items.filter(
    (item) => pool.itemsById.get(item.id) !== item || pool.itemsByParentId.get(item.parent_id)?.filter((child) => child === item).length !== 1,
  );
  expect(unindexed.map((item) => item.text)).toEqual([]);
  expect([...pool.itemsByParentId.values()].reduce((sum, list) => sum + list.length, 0)).toBe(pool.items.length);
  expect(pool.itemsById.size).toBe(pool.items.length);
  return pool.items
    .map(({ id, parent_id, position, text, finished, finishedAt }) => ({ id, parent_id, position, text, finished, finishedAt }))
    .sort((a, b) => (a.id < b.id ? -1 : 1));
}

const tops = (store: RootStore) => store.pool.getItemsByParentId(ROOT_ID);
const childrenOf = (store: RootStore, n: number) => store.pool.getItemsByParentId(tops(store)[n].id);
const select = (store: RootStore, ids: string[]) => runInAction(() => store.ui.selectedItem(ids));

function drag(store: RootStore, targetId: string) {
  runInAction(() => {
    const record = { isCopy: false, itemId: store.ui.selection[0], mouseDownX: 0, mouseDownY: 0, cloneOffsetX: 0, cloneOffsetY: 0, cloneWidth: 0, cloneHeight: 0, selection: [] };
    store.ui.setDragging({ ...record, status: 'start' });
    store.ui.setDragging({ ...record, status: 'drag' });
    store.ui.setHoveredItemId(targetId, 'in');
  });
}

let clipboard = '';
beforeEach(() => {
  fakeHost.reset();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  fakeHost.overrides.set('plugin:clipboard-manager|write_text', (args) => ((clipboard = args.text as string), null));
  fakeHost.overrides.set('plugin:clipboard-manager|read_text', () => clipboard);
});
afterEach(() => vi.restoreAllMocks());

const children = (n: number) => (s: RootStore) => select(s, childrenOf(s, n).map((item) => item.id));
const allTops = (s: RootStore) => select(s, tops(s).map((item) => item.id));
const allButFirst = (n: number) => (s: RootStore) => select(s, childrenOf(s, n).slice(1).map((item) => item.id));

const CASES: [string, (store: RootStore) => void, (store: RootStore) => Command<unknown>][] = [
  ['toggle finished', children(0), () => new ToggleFinishedCommand('ToggleFinishedWithKeyboard')],
  ['delete to the trash', allTops, () => new DeleteSelectionCommand('DeleteWithKeyboard')],
  ['duplicate', allTops, () => new DuplicateSelectionCommand('DuplicateSelectionWithKeyboard')],
  ['move up', allButFirst(1), () => new MoveSelectionUpCommand('MoveSelectionUpWithKeyboard')],
  ['move down', (s) => select(s, childrenOf(s, 1).slice(0, -1).map((item) => item.id)), () => new MoveSelectionDownCommand('MoveSelectionDownWithKeyboard')],
  ['move first', allButFirst(2), () => new MoveSelectionFirstCommand('MoveSelectionFirstWithKeyboard')],
  ['move last', (s) => select(s, childrenOf(s, 2).slice(0, -1).map((item) => item.id)), () => new MoveSelectionLastCommand('MoveSelectionLastWithKeyboard')],
  ['indent', allButFirst(3), () => new IndentCommand('IndentSelectionWithKeyboard')],
  ['unindent', children(4), () => new UnindentCommand('UnindentSelectionWithKeyboard')],
  ['move under another item', (s) => select(s, tops(s).slice(1).map((item) => item.id)), (s) => new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: tops(s)[0].id })],
  ['drag into another item', (s) => (select(s, tops(s).slice(1).map((item) => item.id)), drag(s, tops(s)[0].id)), () => new MoveSelectionWithDragCommand('MoveSelectionWithDrag')],
  ['drag a copy into another item', (s) => (select(s, tops(s).slice(1).map((item) => item.id)), drag(s, tops(s)[0].id)), () => new DuplicateSelectionWithDragCommand('DuplicateSelectionWithDrag')],
  [
    'restore',
    () => undefined,
    (s) => new RestoreItemsCommand('RestoreItems', { items: s.pool.getItemsByParentId(TRASH_ID).map((item) => item.id), destinationParentId: tops(s)[5].id }),
  ],
  ['empty the trash', () => undefined, () => new EmptyTrashCommand('EmptyTrash')],
  ['remove empty items', () => undefined, () => new RemoveEmptyItemsCommand('RemoveEmptyItems')],
  ['trash finished items', () => undefined, () => new TrashFinishedItemsCommand('TrashFinishedItems')],
  ['sort finished items', () => undefined, () => new SortFinishedItemsCommand('SortFinishedItems')],
  ['cut', allTops, () => new CutCommand('CutWithKeyboard')],
  [
    'paste',
    (s) => {
      clipboard = tops(s)
        .map((top, t) => [`- [${t % 2 ? 'x' : ' '}] ${top.text}`, ...Array.from({ length: 50 }, (_, n) => `  - [ ] line ${t}.${n}`)].join('\n'))
        .join('\n');
      select(s, [tops(s)[7].id]);
    },
    () => new PasteCommand('PasteWithKeyboard'),
  ],
];

describe('bulk commands on a large document', () => {
  it.each(CASES)('%s: one undo step, exactly undone and redone, the views run once', async (_name, prepare, make) => {
    const store = storeWith(largeDocument());
    prepare(store);
    const command = make(store);
    // What the views read: the shown columns' rows, and lists over the whole document.
    let runs = -1;
    const stop = autorun(() => {
      runs++;
      for (const column of store.columns.allColumns) for (const row of column.columnItems) void [row.item.text, row.item.position, row.item.finished, row.state];
      void [store.pool.activeItems.length, store.pool.trashedItems.length];
    });
    const before = documentState(store);
    store.commands.executeCommand(command);
    await settle(store);
    expect(runs).toBe(1);
    stop();
    const after = documentState(store);
    expect(after).not.toEqual(before);
    expect(store.transactions.undoStack).toHaveLength(1);
    store.transactions.undo();
    expect(documentState(store)).toEqual(before);
    store.transactions.redo();
    expect(documentState(store)).toEqual(after);
    store.transactions.undo();
    expect(documentState(store)).toEqual(before);
  });
});

describe('duplicating an item whose file names its own id as its parent', () => {
  it('copies it once, beside itself, instead of copying its copies without end', async () => {
    // Two items share the id "x": the outer one on top, the inner one under "x", and so under itself.
    const store = storeWith([record('x', 'root', 'a0', { text: 'outer' }), record('x', 'x', 'a0', { text: 'inner' })]);
    select(store, [id('x')]);
    store.commands.executeCommand(new DuplicateSelectionCommand('DuplicateSelectionWithKeyboard'));
    await settle(store);
    expect(store.pool.getItemsByParentId(id('x')).map((item) => item.text)).toEqual(['inner', 'inner']);
    expect(store.pool.items).toHaveLength(3);
    store.transactions.undo();
    expect(store.pool.items.map((item) => item.text)).toEqual(['outer', 'inner']);
  });
});
