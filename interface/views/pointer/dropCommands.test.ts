import { runInAction } from 'mobx';
import { describe, expect, it, vi } from 'vitest';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { HoverKind } from '../../core/row-state';
import type { RootStore } from '../../core/root-store';
import { outline, selectedTexts } from '../testing/outline';
import { DuplicateSelectionWithDragCommand, MoveSelectionWithDragCommand } from './dropCommands';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// A(A1, A2), B, C, D
const tree = () =>
  storeWith([
    record('A', 'root', 'a0'),
    record('A1', 'A', 'a0'),
    record('A2', 'A', 'a1'),
    record('B', 'root', 'a1'),
    record('C', 'root', 'a2'),
    record('D', 'root', 'a3'),
  ]);

function drag(store: RootStore, selected: string[], target: string, kind: HoverKind) {
  runInAction(() => {
    store.ui.selectedItem(selected.map(id));
    const record = { isCopy: false, itemId: id(selected[0]), mouseDownX: 0, mouseDownY: 0, cloneOffsetX: 0, cloneOffsetY: 0, cloneWidth: 0, cloneHeight: 0, selection: [] };
    store.ui.setDragging({ ...record, status: 'start' });
    store.ui.setDragging({ ...record, status: 'drag' });
    store.ui.setHoveredItemId(id(target), kind);
  });
}

describe('drop commands', () => {
  it.each([
    [['C', 'D'], 'B', 'before', 'A(A1, A2), C, D, B'],
    [['D', 'B'], 'A', 'before', 'B, D, A(A1, A2), C'],
    [['B'], 'C', 'after', 'A(A1, A2), C, B, D'],
    [['B', 'C'], 'D', 'after', 'A(A1, A2), D, B, C'],
    [['C', 'B'], 'A', 'in', 'A(A1, A2, B, C), D'],
    [['C', 'D'], 'B', 'in', 'A(A1, A2), B(C, D)'],
  ] as const)('moves %j %s %s', (selected, target, kind, expected) => {
    const store = tree();
    drag(store, [...selected], target, kind);
    store.commands.executeCommand(new MoveSelectionWithDragCommand('MoveSelectionWithDrag'));
    expect(outline(store)).toBe(expected);
    expect(selectedTexts(store).sort()).toEqual([...selected].sort());
    store.transactions.undo();
    expect(outline(store)).toBe('A(A1, A2), B, C, D');
  });

  it('gives items dropped into a childless item the first keys, in their order', () => {
    const store = tree();
    drag(store, ['C', 'D'], 'B', 'in');
    store.commands.executeCommand(new MoveSelectionWithDragCommand('MoveSelectionWithDrag'));
    expect(store.pool.getItemsByParentId(id('B')).map((item) => item.position)).toEqual(['a0', 'a1']);
  });

  it('copies the subtree with fresh ids, children keeping their keys', () => {
    const store = tree();
    drag(store, ['A'], 'D', 'after');
    store.commands.executeCommand(new DuplicateSelectionWithDragCommand('DuplicateSelectionWithDrag'));
    expect(outline(store)).toBe('A(A1, A2), B, C, D, A(A1, A2)');
    const copy = store.pool.getItemById(store.ui.selection[0])!;
    expect(copy.id).not.toBe(id('A'));
    expect(copy.id).toMatch(/^[a-z0-9]{24}$/);
    expect(store.pool.getItemsByParentId(copy.id).map((item) => item.position)).toEqual(['a0', 'a1']);
    store.transactions.undo();
    expect(outline(store)).toBe('A(A1, A2), B, C, D');
  });

  it('drops nothing into the dragged subtree or onto the selection, leaving no undo step', () => {
    const store = tree();
    drag(store, ['A'], 'A1', 'in');
    store.commands.executeCommand(new MoveSelectionWithDragCommand('MoveSelectionWithDrag'));
    drag(store, ['B', 'C'], 'C', 'after');
    store.commands.executeCommand(new DuplicateSelectionWithDragCommand('DuplicateSelectionWithDrag'));
    expect(outline(store)).toBe('A(A1, A2), B, C, D');
    expect(store.transactions.canUndo).toBe(false);
    expect(store.transactions.transactionType).toBe('none');
  });
});
