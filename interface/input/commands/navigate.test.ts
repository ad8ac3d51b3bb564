import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { BuiltCommandId } from './commandTable';
import { runCommand } from './runCommand';
import { names, select, storeFrom } from './testing/outline';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());

const TREE = `A
B
  B1
  B2
  B3
    X
C`;

interface Row {
  /** Selected in this order. */
  from: string[];
  run: BuiltCommandId[];
  selection: string[];
  /** The path afterwards; unchanged when absent. */
  path?: string[];
}

const rows: Row[] = [
  { from: ['B1'], run: ['NavigateDownCommand'], selection: ['B2'], path: ['B', 'B2'] },
  { from: ['B3'], run: ['NavigateDownCommand'], selection: ['B3'] },
  { from: ['B2', 'B3'], run: ['NavigateDownCommand'], selection: ['B3'], path: ['B', 'B3'] },
  // First and last by position, whatever the selection order.
  { from: ['B3', 'B1'], run: ['NavigateDownCommand'], selection: ['B3'] },
  { from: ['B3', 'B2'], run: ['NavigateUpCommand'], selection: ['B1'], path: ['B', 'B1'] },
  { from: ['B1'], run: ['NavigateUpCommand'], selection: ['B1'] },
  { from: ['B2'], run: ['NavigateLeftCommand'], selection: ['B'], path: ['B'] },
  { from: ['A'], run: ['NavigateLeftCommand'], selection: ['A'], path: ['A'] },
  { from: ['B'], run: ['NavigateRightCommand'], selection: ['B1'], path: ['B', 'B1'] },
  { from: ['C'], run: ['NavigateRightCommand'], selection: ['C'] },
  { from: ['B3'], run: ['SelectFirstCommand'], selection: ['B1'], path: ['B', 'B1'] },
  { from: ['B1'], run: ['SelectLastCommand'], selection: ['B3'], path: ['B', 'B3'] },
  { from: ['B2'], run: ['SelectAllCommand'], selection: ['B2', 'B1', 'B3'], path: ['B', 'B2'] },
  // Extending: the first selected item is the anchor, the last the moving end.
  { from: ['B1'], run: ['ExtendSelectionDownCommand', 'ExtendSelectionDownCommand', 'ExtendSelectionUpCommand'], selection: ['B1', 'B2'], path: ['B', 'B1'] },
  { from: ['B2'], run: ['ExtendSelectionUpCommand', 'ExtendSelectionDownCommand'], selection: ['B2'] },
  { from: ['B2'], run: ['ExtendSelectionUpCommand', 'ExtendSelectionUpCommand'], selection: ['B2', 'B1'] },
  { from: ['B3'], run: ['ExtendSelectionDownCommand'], selection: ['B3'] },
];

describe('moving and extending the selection', () => {
  it.each(rows)('$from, $run: $selection', ({ from, run, selection, path }) => {
    const store = storeFrom(TREE);
    select(store, ...from);
    const pathBefore = names(store, store.ui.path);
    for (const command of run) runCommand(store, command, undefined, 'NavigateDownWithKeyboard');
    expect(names(store, store.ui.selection)).toEqual(selection);
    expect(names(store, store.ui.path)).toEqual(path ?? pathBefore);
    expect(store.transactions.undoStack).toHaveLength(0);
  });

  it('only in context selection', () => {
    const store = storeFrom(TREE);
    runCommand(store, 'SelectFirstCommand', undefined, 'SelectFirstWithKeyboard');
    expect(store.ui.selection).toHaveLength(0);
    select(store, 'B1');
    store.ui.setEditingItemId(store.ui.selection[0]);
    runCommand(store, 'NavigateDownCommand', undefined, 'NavigateDownWithKeyboard');
    expect(names(store, store.ui.selection)).toEqual(['B1']);
  });
});
