import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import type { RootStore } from '../../core/root-store';
import type { ActionName } from '../actionTable';
import { type BuiltCommandId, commandFor } from './commandTable';
import { runCommand } from './runCommand';
import { dedent, edit, names, select, snapshot, storeFrom } from './testing/outline';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  vi.useFakeTimers();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

interface Setup {
  tree: string;
  trash?: string;
  /** Selected in this order. */
  select?: string[];
  edit?: string;
  command: BuiltCommandId;
  params?: Record<string, unknown>;
  trigger: ActionName;
}

interface Row extends Setup {
  name: string;
  after: string;
  afterTrash?: string;
  /** Texts of the selected items afterwards, in selection order. */
  selection?: string[];
}

function prepare(row: Setup): RootStore {
  const store = storeFrom(dedent(row.tree), dedent(row.trash ?? ''));
  if (row.select) select(store, ...row.select);
  if (row.edit) edit(store, row.edit);
  return store;
}

const ABC = `
  A
  B
  C`;

const rows: Row[] = [
  // Creating
  { name: 'create after the selected item', tree: ABC, select: ['B'], command: 'CreateItemCommand', trigger: 'CreateItemWithKeyboard', after: 'A\nB\n""\nC', selection: [''] },
  { name: 'create after a named last item', tree: ABC, select: ['A'], command: 'CreateItemCommand', params: { afterItemId: id('C') }, trigger: 'CreateItemWithMenu', after: 'A\nB\nC\n""' },
  { name: 'create after a named item with nothing selected', tree: ABC, command: 'CreateItemCommand', params: { afterItemId: id('A') }, trigger: 'CreateItemWithMenu', after: 'A\n""\nB\nC' },
  { name: 'create from edit', tree: ABC, edit: 'A', command: 'CreateItemCommand', trigger: 'CreateItemFromEditWithKeyboard', after: 'A\n""\nB\nC', selection: [''] },
  { name: 'create a last child', tree: 'A\nB\n  B1\nC', select: ['B'], command: 'CreateChildCommand', trigger: 'CreateChildWithKeyboard', after: 'A\nB\n  B1\n  ""\nC', selection: [''] },
  { name: 'create a first child', tree: ABC, edit: 'C', command: 'CreateChildCommand', trigger: 'CreateChildFromEditWithKeyboard', after: 'A\nB\nC\n  ""' },
  { name: 'create in the root column from its button', tree: ABC, command: 'CreateChildCommand', params: { parentId: 'root' }, trigger: 'CreateItemWithColumnMenu', after: 'A\nB\nC\n""' },
  { name: 'create a root item', tree: ABC, command: 'CreateRootItemCommand', trigger: 'CreateRootItemAndEnterEditWithKeyboard', after: 'A\nB\nC\n""', selection: [''] },
  { name: 'create the first item of an empty document', tree: '', command: 'CreateRootItemCommand', trigger: 'CreateRootItemAndEnterEditWithKeyboard', after: '""' },

  // Editing
  { name: 'leave an empty new item: removed, the item above selected', tree: 'A\nE=""\nC', edit: 'E', command: 'ExitEditCommand', trigger: 'ExitEditWithKeyboard', after: 'A\nC', selection: ['A'] },
  { name: 'leave an empty first child: removed, the parent selected', tree: 'P\n  E=" "\n  P1', edit: 'E', command: 'ExitEditCommand', trigger: 'ExitEditWithKeyboard', after: 'P\n  P1', selection: ['P'] },
  { name: 'leave the only, empty top-level item', tree: 'E=""', edit: 'E', command: 'ExitEditCommand', trigger: 'ExitEditWithMouse', after: '', selection: [] },
  { name: 'store the edited text', tree: ABC, edit: 'B', command: 'ChangeTextCommand', params: { itemId: id('B'), value: 'Beta' }, trigger: 'ChangeTextWithKeyboard', after: 'A\nBeta\nC' },

  // Finished state
  { name: 'check an item with nothing selected', tree: ABC, command: 'ChangeFinishedCommand', params: { itemId: id('B'), value: true }, trigger: 'ChangeFinishedWithMouse', after: 'A\nB*\nC' },
  { name: 'toggle a partly finished selection: all finished', tree: 'A*\nB\nC', select: ['A', 'B'], command: 'ToggleFinishedCommand', trigger: 'ToggleFinishedWithKeyboard', after: 'A*\nB*\nC' },
  { name: 'toggle a finished selection: all open', tree: 'A*\nB*\nC', select: ['A', 'B'], command: 'ToggleFinishedCommand', trigger: 'ToggleFinishedWithKeyboard', after: 'A\nB\nC' },

  // Deleting
  { name: 'delete in the middle: the next item selected', tree: ABC, select: ['B'], command: 'DeleteSelectionCommand', trigger: 'DeleteWithKeyboard', after: 'A\nC', afterTrash: 'B', selection: ['C'] },
  { name: 'delete the last item: the one above selected', tree: ABC, select: ['C'], command: 'DeleteSelectionCommand', trigger: 'DeleteWithKeyboardAlt', after: 'A\nB', afterTrash: 'C', selection: ['B'] },
  { name: 'delete the only top-level item: nothing selected', tree: 'A\n  A1', select: ['A'], command: 'DeleteSelectionCommand', trigger: 'DeleteWithKeyboard', after: '', afterTrash: 'A\n  A1', selection: [] },
  { name: 'delete the only child: the parent selected', tree: 'P\n  P1', select: ['P1'], command: 'DeleteSelectionCommand', trigger: 'DeleteWithKeyboard', after: 'P', afterTrash: 'P1', selection: ['P'] },
  { name: 'delete around a gap, beside earlier trash: nothing next to it', tree: ABC, trash: 'T', select: ['A', 'C'], command: 'DeleteSelectionCommand', trigger: 'DeleteWithKeyboard', after: 'B', afterTrash: 'T\nA\nC', selection: [] },

  // Duplicating
  { name: 'duplicate a subtree below its source', tree: 'A\nB\n  B1*\n  B2\n    B3\nC', select: ['B'], command: 'DuplicateSelectionCommand', trigger: 'DuplicateSelectionWithKeyboard', after: 'A\nB\n  B1*\n  B2\n    B3\nB\n  B1*\n  B2\n    B3\nC', selection: ['B'] },
  { name: 'duplicate a selection with a gap after its last item', tree: 'A\nB\nC\nD', select: ['C', 'A'], command: 'DuplicateSelectionCommand', trigger: 'DuplicateSelectionWithMouse', after: 'A\nB\nC\nA\nC\nD', selection: ['C', 'A'] },

  // Reordering
  { name: 'move up', tree: ABC, select: ['B'], command: 'MoveSelectionUpCommand', trigger: 'MoveSelectionUpWithKeyboard', after: 'B\nA\nC', selection: ['B'] },
  { name: 'move up a selection extended upwards', tree: 'A\nB\nC\nD', select: ['C', 'B'], command: 'MoveSelectionUpCommand', trigger: 'MoveSelectionUpWithKeyboard', after: 'B\nC\nA\nD', selection: ['C', 'B'] },
  { name: 'move down a selection with a gap', tree: 'A\nB\nC\nD\nE', select: ['A', 'C'], command: 'MoveSelectionDownCommand', trigger: 'MoveSelectionDownWithKeyboard', after: 'B\nD\nA\nC\nE' },
  { name: 'move to the top', tree: ABC, select: ['C'], command: 'MoveSelectionFirstCommand', trigger: 'MoveSelectionFirstWithKeyboard', after: 'C\nA\nB' },
  { name: 'move to the top, closing a gap', tree: ABC, select: ['A', 'C'], command: 'MoveSelectionFirstCommand', trigger: 'MoveSelectionFirstWithKeyboard', after: 'A\nC\nB' },
  { name: 'move to the bottom', tree: ABC, select: ['A'], command: 'MoveSelectionLastCommand', trigger: 'MoveSelectionLastWithKeyboard', after: 'B\nC\nA' },

  // Indenting
  { name: 'indent under the item above', tree: ABC, select: ['B'], command: 'IndentCommand', trigger: 'IndentSelectionWithKeyboard', after: 'A\n  B\nC', selection: ['B'] },
  { name: 'indent two items after the last child of the item above', tree: 'A\n  A1\nB\nC\nD', select: ['B', 'C'], command: 'IndentCommand', trigger: 'IndentSelectionWithKeyboard', after: 'A\n  A1\n  B\n  C\nD', selection: ['B', 'C'] },
  { name: 'indent from edit', tree: ABC, edit: 'C', command: 'IndentCommand', trigger: 'IndentItemFromEditWithKeyboard', after: 'A\nB\n  C', selection: ['C'] },
  { name: 'unindent to follow the former parent', tree: 'P\n  P1\n  P2\n  P3\nQ', select: ['P2'], command: 'UnindentCommand', trigger: 'UnindentSelectionWithKeyboard', after: 'P\n  P1\n  P3\nP2\nQ', selection: ['P2'] },
  { name: 'unindent from edit', tree: 'P\n  P1\n    X\n  P2', edit: 'X', command: 'UnindentCommand', trigger: 'UnindentItemFromEditWithKeyboard', after: 'P\n  P1\n  X\n  P2', selection: ['X'] },

  // Clean-ups
  { name: 'remove empty items, keeping an empty parent of text', tree: 'A\nE=""\nP=""\n  C\nQ=" "\n  Q1=""\n    Q2=""', select: ['A'], command: 'RemoveEmptyItemsCommand', trigger: 'RemoveEmptyItems', after: 'A\n""\n  C' },
  { name: 'trash finished items side by side, shallowest first', tree: 'P\n  P1*\n  P2*\nQ\n  Q1*\n  Q2', select: ['Q'], command: 'TrashFinishedItemsCommand', trigger: 'TrashFinishedItems', after: 'Q\n  Q2', afterTrash: 'P\nP1*\nQ1*\nP2*', selection: ['Q'] },
  { name: 'trash finished items of one column', tree: 'P\n  P1*\n  P2\nQ*', select: ['P'], command: 'TrashFinishedItemsInColumnCommand', params: { columnId: id('P') }, trigger: 'TrashFinishedItems', after: 'P\n  P2\nQ*', afterTrash: 'P1*' },
  { name: 'sort finished leaves below the last open item of every group', tree: 'A*\nB\n  B1*\n  B2*\n  B3\nC*\nP*\n  P1\nD', command: 'SortFinishedItemsCommand', trigger: 'SortFinishedItems', after: 'B\n  B3\n  B1*\n  B2*\nP*\n  P1\nD\nA*\nC*' },
  { name: 'sort finished leaves of one column', tree: 'A*\nB\nC\n  C1*\n  C2', select: ['C'], command: 'SortFinishedItemsInColumnCommand', params: { columnId: id('C') }, trigger: 'SortFinishedItems', after: 'A*\nB\nC\n  C2\n  C1*' },
];

describe('commands that change the document', () => {
  it.each(rows)('$name: one undo step, undone and redone', (row) => {
    const store = prepare(row);
    const before = snapshot(store);
    const selectedBefore = [...store.ui.selection];
    const steps = store.transactions.undoStack.length;

    runCommand(store, row.command, row.params as never, row.trigger);
    vi.runAllTimers();
    const after = { tree: dedent(row.after), trash: dedent(row.afterTrash ?? '') };
    expect(error).not.toHaveBeenCalled();
    expect(snapshot(store)).toEqual(after);
    if (row.selection) expect(names(store, store.ui.selection)).toEqual(row.selection);
    expect(store.transactions.undoStack).toHaveLength(steps + 1);
    expect(store.transactions.undoStack.at(-1)!.trigger).toBe(row.trigger);

    store.transactions.undo();
    vi.runAllTimers();
    expect(snapshot(store)).toEqual(before);
    expect([...store.ui.selection]).toEqual(selectedBefore);
    store.transactions.redo();
    vi.runAllTimers();
    expect(snapshot(store)).toEqual(after);
  });
});

interface IdleRow extends Setup {
  name: string;
  /** How the command ends when it finds nothing to do. */
  ends: 'returns' | 'cancels';
}

const idle: IdleRow[] = [
  { name: 'create with nothing selected and no item named', tree: ABC, command: 'CreateItemCommand', trigger: 'CreateItemWithMenu', ends: 'returns' },
  { name: 'create a child in a column not shown', tree: 'A\n  A1\nB', select: ['B'], command: 'CreateChildCommand', params: { parentId: id('A') }, trigger: 'CreateItemWithColumnMenu', ends: 'returns' },
  { name: 'store text of an item that is gone', tree: ABC, edit: 'A', command: 'ChangeTextCommand', params: { itemId: id('X'), value: 'x' }, trigger: 'ChangeTextWithKeyboard', ends: 'returns' },
  { name: 'leave an item with text', tree: ABC, edit: 'B', command: 'ExitEditCommand', trigger: 'ExitEditWithKeyboard', ends: 'cancels' },
  { name: 'leave an empty item with children', tree: 'E=""\n  E1', edit: 'E', command: 'ExitEditCommand', trigger: 'ExitEditWithKeyboard', ends: 'cancels' },
  { name: 'move up the first item', tree: ABC, select: ['A', 'B'], command: 'MoveSelectionUpCommand', trigger: 'MoveSelectionUpWithKeyboard', ends: 'returns' },
  { name: 'move down the last item', tree: ABC, select: ['C'], command: 'MoveSelectionDownCommand', trigger: 'MoveSelectionDownWithKeyboard', ends: 'returns' },
  { name: 'move to the top what is there', tree: ABC, select: ['B', 'A'], command: 'MoveSelectionFirstCommand', trigger: 'MoveSelectionFirstWithKeyboard', ends: 'returns' },
  { name: 'move to the bottom what is there', tree: ABC, select: ['C'], command: 'MoveSelectionLastCommand', trigger: 'MoveSelectionLastWithKeyboard', ends: 'returns' },
  { name: 'indent the first item', tree: ABC, select: ['A'], command: 'IndentCommand', trigger: 'IndentSelectionWithKeyboard', ends: 'cancels' },
  { name: 'indent the first item from edit', tree: 'P\n  P1\n  P2', edit: 'P1', command: 'IndentCommand', trigger: 'IndentItemFromEditWithKeyboard', ends: 'cancels' },
  { name: 'unindent a top-level item', tree: ABC, select: ['B'], command: 'UnindentCommand', trigger: 'UnindentSelectionWithKeyboard', ends: 'returns' },
  { name: 'remove empty items where all have text', tree: 'A\n  A1', command: 'RemoveEmptyItemsCommand', trigger: 'RemoveEmptyItems', ends: 'returns' },
  { name: 'trash finished items where none is', tree: 'A\n  A1\n  A2', trash: 'T*', command: 'TrashFinishedItemsCommand', trigger: 'TrashFinishedItems', ends: 'cancels' },
  { name: 'trash finished items of a column not shown', tree: 'A\n  A1*', command: 'TrashFinishedItemsInColumnCommand', params: { columnId: id('A') }, trigger: 'TrashFinishedItems', ends: 'cancels' },
  { name: 'sort an open item above a finished one', tree: 'A\nB*', command: 'SortFinishedItemsCommand', trigger: 'SortFinishedItems', ends: 'cancels' },
  { name: 'sort all finished', tree: 'A*\nB*', command: 'SortFinishedItemsCommand', trigger: 'SortFinishedItems', ends: 'cancels' },
  { name: 'sort never moves a finished parent', tree: 'P*\n  P1\nB', command: 'SortFinishedItemsInColumnCommand', params: { columnId: 'root' }, trigger: 'SortFinishedItems', ends: 'cancels' },
];

describe('commands that find nothing to do', () => {
  it.each(idle)('$name: $ends, nothing changes, nothing stays open', (row) => {
    const store = prepare(row);
    const before = snapshot(store);
    const command = commandFor(row.command, row.params as never, row.trigger)!;
    const execute = () => store.commands.executeCommand(command);
    if (row.ends === 'returns') expect(execute).toThrow(`No operations to commit, trigger: ${row.trigger}`);
    else expect(execute).not.toThrow();
    vi.runAllTimers();
    expect(snapshot(store)).toEqual(before);
    expect(store.transactions.undoStack).toHaveLength(0);
    expect(store.transactions.transactionType).toBe('none');

    // The runner takes the refusal as an answer, not as a failure.
    const again = prepare(row);
    expect(() => runCommand(again, row.command, row.params as never, row.trigger)).not.toThrow();
    expect(error).not.toHaveBeenCalled();
  });

  it('leaving an item with text ends editing without an undo step', () => {
    const store = prepare({ tree: ABC, edit: 'B', command: 'ExitEditCommand', trigger: 'ExitEditWithKeyboard' });
    runCommand(store, 'ExitEditCommand', undefined, 'ExitEditWithKeyboard');
    expect(store.ui.editingItemId).toBeNull();
    expect(names(store, store.ui.selection)).toEqual(['B']);
  });
});

describe('finishing a selection', () => {
  it('keeps the finishing time of items already finished', () => {
    const store = storeFrom('A*\nB');
    select(store, 'A', 'B');
    runCommand(store, 'ToggleFinishedCommand', undefined, 'ToggleFinishedWithKeyboard');
    expect(store.pool.getItemById(id('A'))!.finishedAt).toBe('2025-01-02T00:00:00.000Z');
    expect(store.pool.getItemById(id('B'))!.finishedAt).toBeInstanceOf(Date);
  });
});
