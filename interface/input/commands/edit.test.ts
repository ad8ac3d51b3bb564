import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventBus, type EditorEvents } from '../../core/event-bus';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import type { ActionName } from '../actionTable';
import { commandFor, type BuiltCommandId } from './commandTable';
import { runCommand } from './runCommand';
import { edit, names, select, show, storeFrom } from './testing/outline';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

type Emitted = { [E in keyof EditorEvents]: [E, EditorEvents[E]] }[keyof EditorEvents];

let emitted: Emitted[];
let unsubscribe: (() => void)[];

beforeEach(() => {
  fakeHost.reset();
  vi.useFakeTimers();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  emitted = [];
  unsubscribe = (['startEditing', 'endEditing', 'setCaretPosition', 'saveBeforeUndoRedo'] as const).map((event) =>
    eventBus.on(event, (payload) => emitted.push([event, payload] as Emitted)),
  );
});

afterEach(() => {
  for (const off of unsubscribe) off();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const editorEvents = () => emitted.filter(([event]) => event === 'startEditing' || event === 'setCaretPosition');

function run(store: RootStore, command: BuiltCommandId, trigger: ActionName, params?: Record<string, unknown>) {
  runCommand(store, command, params as never, trigger);
}

/**
 * A stand-in for the item editor of one item: it holds typed text until it stores it, answers
 * the caret query, and registers its pending text with the command manager.
 */
function mountEditor(store: RootStore, name: string, caret = 0) {
  const itemId = id(name);
  let saved = store.pool.getItemById(itemId)!.text;
  let text = saved;
  const pending = (source: string) => {
    if (text === saved || store.pool.getItemById(itemId) === undefined) return null;
    saved = text;
    return commandFor('ChangeTextCommand', { itemId, value: text }, 'ChangeTextWithKeyboard', source)!;
  };
  const store_ = (source: string) => {
    const command = pending(source);
    if (command !== null) store.commands.executeCommand(command);
  };
  const offs = [
    store.commands.addPendingEditSource(() => pending('ItemEditor.flush')),
    eventBus.on('getCaretPosition', (e) => e.itemId === itemId && e.callback(caret)),
    eventBus.on('endEditing', (e) => e.itemId === itemId && store_('ItemEditor.endEdit')),
    eventBus.on('saveBeforeUndoRedo', (e) => e.itemId === itemId && store_('ItemEditor.saveBeforeUndoRedo')),
  ];
  unsubscribe.push(...offs);
  return {
    type: (value: string) => {
      text = value;
    },
  };
}

describe('editing hand-over', () => {
  it('a created item is edited from the next turn on', () => {
    const store = storeFrom('A\nB');
    select(store, 'A');
    run(store, 'CreateItemCommand', 'CreateItemWithKeyboard');
    expect(store.ui.editingItemId).toBeNull();
    expect(editorEvents()).toEqual([]);
    vi.advanceTimersByTime(0);
    const created = store.ui.editingItemId!;
    expect(show(store)).toBe('A\n""\nB');
    expect(store.pool.getItemById(created)!.text).toBe('');
    expect(editorEvents()).toEqual([['startEditing', { itemId: created, trigger: 'ENTER_NEW_ITEM' }]]);
    expect(store.ui.context).toBe('edition');
  });

  it.each([
    ['EnterEditWithKeyboard', 0],
    ['EnterEditWithMouse', 100],
  ] as const)('%s tells the editor after %i ms', (trigger, delay) => {
    const store = storeFrom('A\nB');
    select(store, 'A');
    run(store, 'EnterEditCommand', trigger, { itemId: id('B'), trigger: 'DOUBLE_CLICK' });
    expect(store.ui.editingItemId).toBe(id('B'));
    expect(names(store, store.ui.selection)).toEqual(['B']);
    if (delay > 0) {
      vi.advanceTimersByTime(delay - 1);
      expect(editorEvents()).toEqual([]);
      vi.advanceTimersByTime(1);
    }
    expect(editorEvents()).toEqual([['startEditing', { itemId: id('B'), trigger: 'DOUBLE_CLICK' }]]);
  });

  it('entering edit with nothing selected and no item named edits nothing', () => {
    const store = storeFrom('A');
    run(store, 'EnterEditCommand', 'EnterEditWithKeyboard', { trigger: 'ENTER_SELECTED_ITEM' });
    expect(store.ui.context).toBe('none');
    expect(emitted).toEqual([]);
  });

  it.each([
    ['ChangeEditCaretDownCommand', 'A', 'B', 'ARROW_DOWN'],
    ['ChangeEditCaretUpCommand', 'B', 'A', 'ARROW_UP'],
    ['ChangeEditCaretDownCommand', 'B', null, ''],
    ['ChangeEditCaretUpCommand', 'A', null, ''],
  ] as const)('%s from %s edits %s', (command, from, to, trigger) => {
    const store = storeFrom('A\nB');
    edit(store, from);
    run(store, command, 'ChangeEditCaretDownWithKeyboard', { itemId: id(from), caretPosition: 4 });
    expect(store.ui.editingItemId).toBe(id(to ?? from));
    expect(editorEvents()).toEqual(to === null ? [] : [['startEditing', { itemId: id(to), trigger, caretPosition: 4 }]]);
  });

  it.each([
    ['NavigateLeftFromEditCommand', 'B1', 'B'],
    ['NavigateRightFromEditCommand', 'B', 'B1'],
    ['NavigateLeftFromEditCommand', 'A', null],
    ['NavigateRightFromEditCommand', 'A', null],
  ] as const)('%s from %s: %s selected at once, edited on the next turn', (command, from, to) => {
    const store = storeFrom('A\nB\n  B1\n  B2');
    edit(store, from);
    run(store, command, 'NavigateLeftFromEditWithKeyboard');
    expect(names(store, store.ui.selection)).toEqual([to ?? from]);
    expect(store.ui.editingItemId).toBe(id(from));
    vi.runAllTimers();
    expect(store.ui.editingItemId).toBe(id(to ?? from));
    expect(names(store, store.ui.path).at(-1)).toBe(to ?? from);
    expect(editorEvents()).toEqual(to === null ? [] : [['startEditing', { itemId: id(to), trigger: 'ENTER_SELECTED_ITEM' }]]);
  });

  it.each([
    ['IndentCommand', 'IndentItemFromEditWithKeyboard', 'A\nB\n  C'],
    ['UnindentCommand', 'UnindentItemFromEditWithKeyboard', 'A\nB\nC'],
  ] as const)('%s while editing resumes editing with the caret where it was', (command, trigger, after) => {
    const store = storeFrom(command === 'IndentCommand' ? 'A\nB\nC' : 'A\nB\n  C');
    edit(store, 'C');
    mountEditor(store, 'C', 3);
    run(store, command, trigger);
    expect(show(store)).toBe(after);
    vi.advanceTimersByTime(0);
    expect(editorEvents()).toEqual([['startEditing', { itemId: id('C'), trigger: 'ENTER_SELECTED_ITEM', caretPosition: 3 }]]);
    vi.advanceTimersByTime(10);
    expect(editorEvents().at(-1)).toEqual(['setCaretPosition', { itemId: id('C'), position: 3 }]);
    expect(store.ui.editingItemId).toBe(id('C'));
    expect(names(store, store.ui.selection)).toEqual(['C']);
  });
});

describe('text pending in the editor is stored first', () => {
  const steps = (store: RootStore) => store.transactions.undoStack.map((transaction) => transaction.trigger);

  it('before a change of the tree, as a step of its own', () => {
    const store = storeFrom('A\nB');
    edit(store, 'B');
    mountEditor(store, 'B').type('Beta');
    run(store, 'IndentCommand', 'IndentItemFromEditWithKeyboard');
    expect(show(store)).toBe('A\n  Beta');
    expect(steps(store)).toEqual(['ChangeTextWithKeyboard', 'IndentItemFromEditWithKeyboard']);
    store.transactions.undo();
    expect(show(store)).toBe('A\nBeta');
    store.transactions.undo();
    expect(show(store)).toBe('A\nB');
  });

  it('before a change of the selection', () => {
    const store = storeFrom('A\nB');
    edit(store, 'A');
    mountEditor(store, 'A').type('Alpha');
    run(store, 'ChangeEditCaretDownCommand', 'ChangeEditCaretDownWithKeyboard', { itemId: id('A') });
    expect(show(store)).toBe('Alpha\nB');
    expect(steps(store)).toEqual(['ChangeTextWithKeyboard']);
  });

  it('before leaving a new item: typed text keeps it, and leaving adds no step', () => {
    const store = storeFrom('A\nE=""');
    edit(store, 'E');
    mountEditor(store, 'E').type('x');
    run(store, 'ExitEditCommand', 'ExitEditWithKeyboard');
    expect(show(store)).toBe('A\nx');
    expect(store.ui.editingItemId).toBeNull();
    expect(steps(store)).toEqual(['ChangeTextWithKeyboard']);
  });

  it.each([
    ['after an earlier step', true, 'A*\nB', ['ToggleFinishedWithKeyboard']],
    ['with no history before the typing', false, 'A\nB', []],
  ])('undo %s then undoes exactly the stored text', (_, earlierStep, shown, left) => {
    const store = storeFrom('A\nB');
    select(store, 'A');
    if (earlierStep) run(store, 'ToggleFinishedCommand', 'ToggleFinishedWithKeyboard');
    edit(store, 'B');
    mountEditor(store, 'B').type('Beta');
    run(store, 'UndoCommand', 'UndoWithKeyboard');
    expect(show(store)).toBe(shown);
    expect(emitted).toContainEqual(['saveBeforeUndoRedo', { itemId: id('B') }]);
    expect(steps(store)).toEqual(left);
    expect(store.transactions.canRedo).toBe(true);
  });

  it('redo then finds its history emptied and redoes nothing', () => {
    const store = storeFrom('A\nB');
    select(store, 'A');
    run(store, 'ToggleFinishedCommand', 'ToggleFinishedWithKeyboard');
    run(store, 'UndoCommand', 'UndoWithKeyboard');
    vi.runAllTimers();
    edit(store, 'B');
    mountEditor(store, 'B').type('Beta');
    run(store, 'RedoCommand', 'RedoWithKeyboard');
    expect(show(store)).toBe('A\nBeta');
    expect(store.transactions.canRedo).toBe(false);
  });

  it('a failing source is logged and the command still runs', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = storeFrom('A\nB');
    select(store, 'B');
    unsubscribe.push(
      store.commands.addPendingEditSource(() => {
        throw new Error('editor gone');
      }),
    );
    run(store, 'MoveSelectionUpCommand', 'MoveSelectionUpWithKeyboard');
    expect(show(store)).toBe('B\nA');
    expect(error).toHaveBeenCalledWith('Failed to store the pending editor text:', new Error('editor gone'));
  });
});

describe('undo and redo', () => {
  it('work with nothing selected, so a deleted last item comes back', () => {
    const store = storeFrom('A');
    select(store, 'A');
    run(store, 'DeleteSelectionCommand', 'DeleteWithKeyboard');
    expect(store.ui.context).toBe('none');
    run(store, 'UndoCommand', 'UndoWithKeyboard');
    expect(show(store)).toBe('A');
    expect(emitted).toContainEqual(['saveBeforeUndoRedo', { itemId: null }]);
    vi.runAllTimers();
    store.ui.selectedItem([]);
    run(store, 'RedoCommand', 'RedoWithKeyboard');
    expect(show(store)).toBe('');
  });

  it('do nothing with nothing to undo or redo', () => {
    const store = storeFrom('A');
    run(store, 'UndoCommand', 'UndoWithKeyboard');
    run(store, 'RedoCommand', 'RedoWithKeyboard');
    expect(emitted).toEqual([]);
  });
});
