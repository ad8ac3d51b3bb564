// The caret steps that follow a command while editing, against letters typed
// right after its key: the real commands and editors, the engine's typing
// played by hand (happy-dom neither edits nor lays out).
import { reaction } from 'mobx';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { id } from '../../core/testing/fixtures';
import type { ActionName } from '../../input/actionTable';
import type { BuiltCommandId } from '../../input/commands/commandTable';
import { runCommand } from '../../input/commands/runCommand';
import { edit, show, storeFrom } from '../../input/commands/testing/outline';
import { caretOffset, setCaret } from './caret';
import { EditorController } from './EditorController';
import { registerEditor } from './editorRegistry';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let cleanups: (() => void)[] = [];
let editors: EditorController[] = [];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] });
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(() => {
  for (const cleanup of cleanups) cleanup();
  cleanups = [];
  editors = [];
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Every row's editor, mounted and wired as the item editor view wires it. */
function mountAll(store: RootStore): void {
  for (const item of store.pool.getItemsByParentId('root').flatMap((top) => [top, ...store.pool.getItemsByParentId(top.id)])) {
    const surface = document.createElement('div');
    surface.tabIndex = 0;
    document.body.append(surface);
    const editor = new EditorController(store, item.id);
    editor.surface = surface;
    editors.push(editor);
    cleanups.push(
      reaction(() => item.text, (text) => editor.sync(text), { fireImmediately: true }),
      registerEditor(editor),
      store.commands.addPendingEditSource(() => editor.pendingCommand()),
      () => surface.remove(),
    );
  }
}

const focused = () => editors.find((editor) => editor.surface === document.activeElement)!;

const keyOf = (key: string, mods: Partial<KeyboardEvent> = {}) =>
  ({ key, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false, isComposing: false, ...mods }) as KeyboardEvent;

/** Letters as the engine types them into the focused editor: key down, then the letter at its caret. */
function type(letters: string): void {
  for (const letter of letters) {
    const editor = focused();
    const surface = editor.surface!;
    editor.keyDown(keyOf(letter));
    editor.beforeInput('insertText');
    const text = surface.textContent ?? '';
    const at = caretOffset(surface);
    surface.textContent = text.slice(0, at) + letter + text.slice(at);
    setCaret(surface, at + 1);
    editor.input();
  }
}

/** A bound key while an editor has the focus: the editor sees it first, then its command runs. */
function press(store: RootStore, key: KeyboardEvent, command: BuiltCommandId, trigger: ActionName): void {
  focused().keyDown(key);
  runCommand(store, command, undefined as never, trigger);
}

const STEPS = [
  // Enter, Tab, "sketch": the new item read "ketchs".
  { what: 'an indent', doc: 'A\nE=""', edited: 'E', caret: 0, key: keyOf('Tab'), command: 'IndentCommand', trigger: 'IndentItemFromEditWithKeyboard', after: 'A\n  sketch' },
  { what: 'an indent inside the text', doc: 'A\nB="et"', edited: 'B', caret: 0, key: keyOf('Tab'), command: 'IndentCommand', trigger: 'IndentItemFromEditWithKeyboard', after: 'A\n  sketchet' },
  { what: 'an unindent', doc: 'A\n  E=""', edited: 'E', caret: 0, key: keyOf('Tab', { shiftKey: true }), command: 'UnindentCommand', trigger: 'UnindentItemFromEditWithKeyboard', after: 'A\nsketch' },
  { what: 'a move to the parent', doc: 'P="plan "\n  C', edited: 'C', caret: 1, key: keyOf('ArrowLeft', { altKey: true }), command: 'NavigateLeftFromEditCommand', trigger: 'NavigateLeftFromEditWithKeyboard', after: 'plan sketch\n  C' },
  // "Al|pha", x typed and taken back: the caret goes back after "Alp".
  { what: 'an undo', doc: 'A="Alpha"', edited: 'A', caret: 2, typedBefore: 'x', key: keyOf('z', { ctrlKey: true }), command: 'UndoCommand', trigger: 'UndoWithKeyboard', after: 'Alpsketchha' },
] as const;

/**
 * When the first letter comes: before the next frame, or after it and before the 10 ms restore
 * (the key lands 10 ms into a frame of 16).
 */
const TIMELINES = [
  { letter: 'before the next frame', keyAt: 0, framesFirst: false },
  { letter: 'between the next frame and the restore', keyAt: 10, framesFirst: true },
];

it.each(STEPS.flatMap((step) => TIMELINES.map((timeline) => ({ ...step, ...timeline }))))(
  'letters typed right after $what, the first $letter, stay in order',
  (step) => {
    const store = storeFrom(step.doc);
    edit(store, step.edited);
    mountAll(store);
    const editor = editors.find((e) => e.itemId === id(step.edited))!;
    editor.start({ itemId: editor.itemId, trigger: 'CHANGE_ITEM_CARET' });
    setCaret(editor.surface!, step.caret);
    if ('typedBefore' in step) type(step.typedBefore);
    vi.advanceTimersToNextFrame();
    vi.advanceTimersByTime(step.keyAt);
    press(store, step.key, step.command, step.trigger);
    // The command's next-turn step runs; the caret steps after it wait for a frame or 10 ms.
    vi.advanceTimersByTime(0);
    if (step.framesFirst) vi.advanceTimersToNextFrame();
    type('s');
    vi.advanceTimersByTime(100);
    type('ketch');
    vi.advanceTimersByTime(1000);
    expect(show(store)).toBe(step.after);
  },
);
