import { runInAction } from 'mobx';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { RootStore } from '../../core/root-store';
import { SHOWN_TEXT_LIMIT } from '../../core/shown-text';
import { runViewCommand } from '../commands';
import { EditorController } from './EditorController';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
vi.mock('../commands', () => ({ runViewCommand: vi.fn() }));

const run = vi.mocked(runViewCommand);
const calls = () => run.mock.calls.map(([, command, params, , source]) => ({ command, params, source }));
const key = (k: string, mods: Partial<KeyboardEvent> = {}) =>
  ({ key: k, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false, isComposing: false, ...mods }) as KeyboardEvent;

let store: RootStore;
let surface: HTMLDivElement;
let editor: EditorController;

function setUp(text: string) {
  store = storeWith([record('Alpha', 'root', 'a0', { text }), record('Beta', 'root', 'a1')]);
  surface = document.createElement('div');
  document.body.append(surface);
  editor = new EditorController(store, id('Alpha'));
  editor.surface = surface;
  editor.sync(text);
  runInAction(() => store.ui.setEditingItemId(id('Alpha')));
  editor.start({ itemId: id('Alpha'), trigger: 'CHANGE_ITEM_CARET' });
}

function type(text: string) {
  surface.textContent = text;
  editor.input();
}

beforeEach(() => {
  vi.useFakeTimers();
  run.mockClear();
});

afterEach(() => {
  surface.remove();
  vi.useRealTimers();
});

describe('the editor saves', () => {
  it('500 ms after the last keystroke, with white space collapsed', () => {
    setUp('Alpha');
    type('Alpha x');
    vi.advanceTimersByTime(300);
    type('Alpha x  y');
    vi.advanceTimersByTime(499);
    expect(calls()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(calls()).toEqual([
      { command: 'ChangeTextCommand', params: { itemId: id('Alpha'), value: 'Alpha x y' }, source: 'ItemEditor.handleDebouncedSave' },
    ]);
  });

  it('at once on Enter, then creates the next item, and the timer saves nothing more', () => {
    setUp('Alpha');
    type('Alphaz');
    vi.advanceTimersByTime(200);
    expect(editor.keyDown(key('Enter'))).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(calls()).toEqual([
      { command: 'ChangeTextCommand', params: { itemId: id('Alpha'), value: 'Alphaz' }, source: 'ItemEditor.handleKeyDown.Enter' },
      { command: 'CreateItemCommand', params: { afterItemId: id('Alpha') }, source: undefined },
    ]);
  });

  it('text stored for an undo that takes it straight back: the surface shows the item again', async () => {
    setUp('Alpha');
    type('Alphaxy');
    store.commands.executeCommand(editor.pendingCommand()!);
    store.transactions.undo();
    expect(store.pool.getItemById(id('Alpha'))!.text).toBe('Alpha');
    await Promise.resolve();
    expect(surface.textContent).toBe('Alpha');
    editor.endEdit();
    expect(calls()).toEqual([]);
  });

  it('before an undo, only text that differs from the item', () => {
    setUp('Alpha');
    editor.saveBeforeUndoRedo();
    type('Alpha!');
    editor.saveBeforeUndoRedo();
    vi.advanceTimersByTime(1000);
    expect(calls().map((call) => call.source)).toEqual(['ItemEditor.saveBeforeUndoRedo']);
  });

  it('on blur, and keeps text it could not save for later', () => {
    setUp('Alpha');
    type('Alpha 1');
    runInAction(() => store.ui.updateContextMenu({ isOpen: true, columnId: 'root', itemId: null, x: 0, y: 0 }));
    editor.endEdit();
    expect(calls()).toEqual([]);
    runInAction(() => store.ui.closeContextMenu());
    editor.focus();
    editor.endEdit();
    expect(calls().map((call) => call.params)).toEqual([{ itemId: id('Alpha'), value: 'Alpha 1' }]);
  });

  it('when its row goes away outside editing, in a step of its own', async () => {
    setUp('Alpha');
    type('Alpha 2');
    runInAction(() => store.ui.setEditingItemId(null));
    editor.unmount();
    await store.transactions.turns.whenIdle(() => undefined);
    expect(store.pool.getItemById(id('Alpha'))!.text).toBe('Alpha 2');
    expect(store.transactions.undoStack.length).toBe(1);
    vi.advanceTimersByTime(1000);
    expect(calls()).toEqual([]);
  });
});

describe('the editor keys and pastes', () => {
  it('swallows Shift+Enter and leaves Ctrl+Enter to the shortcuts', () => {
    setUp('Alpha');
    expect(editor.keyDown(key('Enter', { shiftKey: true }))).toBe(true);
    expect(editor.keyDown(key('Enter', { ctrlKey: true }))).toBe(false);
    expect(editor.keyDown(key('Enter', { isComposing: true }))).toBe(false);
    expect(calls()).toEqual([]);
  });

  it('ignores its keys once editing is off', () => {
    setUp('Alpha');
    editor.endEdit();
    expect(editor.keyDown(key('Escape'))).toBe(false);
    expect(editor.paste('x')).toBe(false);
  });

  it('drops a start that arrives after editing ended, so the next arrow key reaches the shortcuts', () => {
    setUp('Alpha');
    editor.end();
    runInAction(() => store.ui.setEditingItemId(null));
    surface.blur();
    // The editing restored after an undo is started a frame late, here after an Escape.
    editor.start({ itemId: id('Alpha'), trigger: 'UNDO_REDO' });
    expect(document.activeElement).not.toBe(surface);
    expect(editor.keyDown(key('ArrowDown'))).toBe(false);
  });

  it.each([
    [980, 0, 20],
    [980, 10, 30],
    [1000, 0, 0],
  ])('pastes into %i characters with %i selected: %i inserted', (length, selected, inserted) => {
    setUp('a'.repeat(length));
    if (selected > 0) {
      const range = document.createRange();
      range.setStart(surface.firstChild!, 0);
      range.setEnd(surface.firstChild!, selected);
      document.getSelection()!.removeAllRanges();
      document.getSelection()!.addRange(range);
    } else {
      document.getSelection()!.removeAllRanges();
    }
    expect(editor.paste('b'.repeat(50))).toBe(true);
    const shown = surface.textContent!;
    expect(shown.length).toBe(length - selected + inserted);
    expect(shown.split('b').length - 1).toBe(inserted);
  });
});

describe('a text too long to draw', () => {
  // The rest holds what typing would collapse: it is kept as it is.
  const rest = ' REST  of the\ntext ✓';
  const long = 'a'.repeat(SHOWN_TEXT_LIMIT) + rest;

  function selectShown(from = 0) {
    const range = document.createRange();
    range.setStart(surface.firstChild!, from);
    range.setEnd(surface.firstChild!, surface.textContent!.length);
    document.getSelection()!.removeAllRanges();
    document.getSelection()!.addRange(range);
  }

  const saved = () => {
    vi.advanceTimersByTime(500);
    return calls().map(({ params }) => (params as { value: string }).value);
  };

  it('shows its start, marked, and what is typed there goes before the rest', () => {
    setUp(long);
    const shown = 'a'.repeat(SHOWN_TEXT_LIMIT);
    expect(surface.textContent === shown).toBe(true);
    expect(surface.hasAttribute('data-left-out')).toBe(true);
    type(`b  c ${shown}`);
    expect(saved()).toEqual([`b c ${long}`]);
    // Once the item holds that text, the surface is left as the typing left it.
    type(`b c ${shown}`);
    editor.sync(`b c ${long}`);
    expect(surface.textContent === `b c ${shown}`).toBe(true);
  });

  it('copies whole from a selection of all it shows, and an edit of that selection replaces it whole', () => {
    setUp(long);
    selectShown(1);
    expect(editor.copied()).toBeNull();
    selectShown();
    expect(editor.copied()).toBe(long);
    editor.beforeInput('insertText');
    type('y');
    expect(saved()).toEqual(['y']);
    expect(surface.hasAttribute('data-left-out')).toBe(false);
  });

  it('keeps the rest when the selection is not all it shows, or the input changes no text', () => {
    setUp(long);
    selectShown();
    editor.beforeInput('formatBold');
    selectShown(1);
    editor.beforeInput('deleteContentBackward');
    type('a');
    expect(saved()).toEqual([`a${rest}`]);
  });

  it('cuts and pastes over all it shows as over the whole text', () => {
    setUp(long);
    selectShown();
    expect(editor.cut()).toBe(true);
    expect(saved()).toEqual(['']);
    setUp(long);
    selectShown();
    expect(editor.paste('pasted')).toBe(true);
    expect(surface.textContent).toBe('pasted');
    vi.advanceTimersByTime(500);
    expect(calls().at(-1)?.params).toEqual({ itemId: id('Alpha'), value: 'pasted' });
  });
});
