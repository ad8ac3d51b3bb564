import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { TreeNode } from '../tree/tree-node';
import { emptyTrashHint, isEmptyTrashKey } from './empty-trash-keys';
import { EmptyTrashCommand, OpenTrashMenuCommand } from './trash-commands';
import { buildTrashTree, isShownChecked, isUnderChecked, toggleChecked } from './trash-tree';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// Trash: P { P1 { P1a } }, Q (no text), S (blanks); root: R
const DOC = [
  record('R', 'root', 'a0'),
  record('Q', 'trash', 'a1', { text: '' }),
  record('P', 'trash', 'a0'),
  record('P1', 'P', 'a0'),
  record('P1a', 'P1', 'a0'),
  record('S', 'trash', 'a2', { text: '   ' }),
];

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const rowOf = (rows: TreeNode[], name: string) => rows.find((row) => row.id === id(name))!;

describe('trash tree', () => {
  it('lists everything in the trash depth-first under its top row', () => {
    const store = storeWith(DOC);
    expect(buildTrashTree(store.pool).map((row) => [row.text, row.level, row.hasChildren, row.isLastAtLevel])).toEqual([
      ['Trash', 0, true, []],
      ['P', 1, true, [false]],
      ['P1', 2, true, [false, true]],
      ['P1a', 3, false, [false, true, true]],
      ['Untitled', 1, false, [false]],
      ['   ', 1, false, [true]],
    ]);
    expect(buildTrashTree(storeWith([record('R')]).pool)).toEqual([expect.objectContaining({ text: 'Trash', hasChildren: false })]);
  });

  it('keeps only topmost items checked, in the order they were checked', () => {
    const store = storeWith(DOC);
    const rows = buildTrashTree(store.pool);
    const toggle = (checked: string[], name: string) => toggleChecked(store.pool, name === 'top' ? rows[0] : rowOf(rows, name), checked);
    const cases: [string, string[], string, string[]][] = [
      ['checks an item', [], 'Q', ['Q']],
      ['unchecks a checked item', ['Q', 'P'], 'Q', ['P']],
      ['checking a parent drops its checked child', ['P1a', 'Q'], 'P', ['Q', 'P']],
      ['an item under a checked one does not toggle', ['P'], 'P1', ['P']],
      ['the top row does not toggle', ['Q'], 'top', ['Q']],
    ];
    for (const [name, before, target, after] of cases) {
      expect(toggle(before.map(id), target), name).toEqual(after.map(id));
    }
    const checked = [id('P')];
    expect(isUnderChecked(store.pool, rowOf(rows, 'P1a'), checked)).toBe(true);
    expect(isUnderChecked(store.pool, rowOf(rows, 'P'), checked)).toBe(false);
    expect(rows.filter((row) => isShownChecked(store.pool, row, checked)).map((row) => row.text)).toEqual(['P', 'P1', 'P1a']);
  });
});

describe('trash commands', () => {
  const empty = (store: RootStore) => store.commands.executeCommand(new EmptyTrashCommand('EmptyTrash'));

  it('removes everything under the trash at any depth, undoably', () => {
    const store = storeWith(DOC);
    empty(store);
    expect(store.pool.items.map((item) => item.text)).toEqual(['R']);
    expect(store.pool.hasTrashedItems).toBe(false);
    store.transactions.undo();
    expect(buildTrashTree(store.pool)).toHaveLength(6);
    store.transactions.redo();
    expect(store.pool.items).toHaveLength(1);
  });

  it('records nothing and reports nothing for an empty trash', () => {
    const store = storeWith([record('R')]);
    expect(() => empty(store)).not.toThrow();
    expect(store.transactions.canUndo).toBe(false);
  });

  it('opens the trash menu in none, selection and the context menu only', () => {
    const store = storeWith(DOC);
    const command = new OpenTrashMenuCommand('OpenTrashMenu');
    expect(command.canExecute(store)).toBe(true);
    store.ui.setEditingItemId(id('R'));
    expect(command.canExecute(store)).toBe(false);
    store.ui.setEditingItemId(null);
    store.commands.executeCommand(command);
    expect(store.ui.context).toBe('dialog-trashmenu');
  });
});

describe('empty-trash keys', () => {
  it.each([
    [{ key: 'Delete', ctrlKey: true, metaKey: false }, false, true],
    [{ key: 'Backspace', ctrlKey: true, metaKey: false }, false, true],
    [{ key: 'Delete', ctrlKey: false, metaKey: true }, false, false],
    [{ key: 'Delete', ctrlKey: false, metaKey: true }, true, true],
    [{ key: 'Backspace', ctrlKey: true, metaKey: false }, true, false],
    [{ key: 'x', ctrlKey: true, metaKey: false }, false, false],
  ])('%o on macOS %s: %s', (event, isMac, expected) => {
    expect(isEmptyTrashKey(event, isMac)).toBe(expected);
  });

  it('hints the platform keys', () => {
    expect(emptyTrashHint(true)).toBe('meta+shift+delete');
    expect(emptyTrashHint(false)).toBe('ctrl+delete');
  });
});
