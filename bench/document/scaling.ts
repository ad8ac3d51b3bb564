// Every bulk command at n and 4n items touched, run as the program runs it
// (through the command manager, with the views' reaction attached), with its
// undo and redo: linear work shows a ratio near 4.
import { ROOT_ID, TRASH_ID } from '../../interface/core/ids';
import type { Command } from '../../interface/core/command';
import type { ItemRecord } from '../../interface/core/item';
import { orderKeysFirst } from '../../interface/core/order-keys';
import { RootStore } from '../../interface/core/root-store';
import { MoveToItemCommand, RestoreItemsCommand } from '../../interface/dialogs/move/move-commands';
import { EmptyTrashCommand } from '../../interface/dialogs/trash/trash-commands';
import { RemoveEmptyItemsCommand, SortFinishedItemsCommand, TrashFinishedItemsCommand } from '../../interface/input/commands/cleanup';
import { DeleteSelectionCommand } from '../../interface/input/commands/delete';
import { DuplicateSelectionCommand } from '../../interface/input/commands/duplicate';
import { ToggleFinishedCommand } from '../../interface/input/commands/finish';
import { IndentCommand, UnindentCommand } from '../../interface/input/commands/indent';
import { SelectAllCommand } from '../../interface/input/commands/navigate';
import { MoveSelectionUpCommand } from '../../interface/input/commands/reorder';
import { CutCommand, PasteCommand } from '../../interface/views/clipboard/clipboardCommands';
import { toMarkdownChecklist } from '../../interface/views/clipboard/markdownChecklist';
import { watchViews } from './views';

const SIZES = [5000, 20000];
const ROUNDS = 3;

const idOf = (n: number) => 'p' + n.toString(36).padStart(23, '0');
const A = idOf(0);
const B = idOf(1);

/** Root: A with n children (each with one child; every other one finished, every third blank), then B and C; or the n children in the trash. */
function documentOf(n: number, trashed: boolean): ItemRecord[] {
  const time = '2025-03-01T08:05:09.042Z';
  const records: ItemRecord[] = [];
  let next = 0;
  const add = (parent: string, position: string, text: string, finished = false) => {
    const id = idOf(next++);
    records.push({ id, parent_id: parent, position, text, finished, finishedAt: finished ? time : null, createdAt: time, updatedAt: time });
    return id;
  };
  const tops = orderKeysFirst(3);
  add(ROOT_ID, tops[0], 'A');
  add(ROOT_ID, tops[1], 'B');
  add(ROOT_ID, tops[2], 'C');
  const keys = orderKeysFirst(n);
  for (let i = 0; i < n; i++) {
    const blank = i % 3 === 0;
    const child = add(trashed ? TRASH_ID : A, keys[i], blank ? ' ' : `item ${i}`, i % 2 === 0);
    add(child, 'a0', blank ? '' : `sub ${i}`, i % 2 === 0);
  }
  return records;
}

type Selection = 'children' | 'first' | 'none';

interface Case {
  name: string;
  trashed?: boolean;
  select?: Selection;
  /** Builds the command, and may change the selection first (not timed). */
  command(store: RootStore): Command<unknown>;
}

const clipboard = { text: '' };
const tail = (store: RootStore) => store.ui.selection.remove(store.ui.selection[0]);

const CASES: Case[] = [
  { name: 'select all', select: 'first', command: () => new SelectAllCommand('SelectAllWithKeyboard') },
  { name: 'toggle finished', command: () => new ToggleFinishedCommand('ToggleFinishedWithKeyboard') },
  { name: 'delete (to the trash)', command: () => new DeleteSelectionCommand('DeleteWithKeyboard') },
  { name: 'duplicate', command: () => new DuplicateSelectionCommand('DuplicateSelectionWithKeyboard') },
  { name: 'move up', command: (s) => (tail(s), new MoveSelectionUpCommand('MoveSelectionUpWithKeyboard')) },
  { name: 'indent', command: (s) => (tail(s), new IndentCommand('IndentSelectionWithKeyboard')) },
  { name: 'unindent', command: () => new UnindentCommand('UnindentSelectionWithKeyboard') },
  { name: 'move to another item', command: () => new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: B }) },
  {
    name: 'restore',
    trashed: true,
    select: 'none',
    command: (s) => new RestoreItemsCommand('RestoreItems', { items: s.pool.getItemsByParentId(TRASH_ID).map((item) => item.id), destinationParentId: B }),
  },
  { name: 'empty the trash', trashed: true, select: 'none', command: () => new EmptyTrashCommand('EmptyTrash') },
  { name: 'remove empty items', select: 'none', command: () => new RemoveEmptyItemsCommand('RemoveEmptyItems') },
  { name: 'trash finished items', select: 'none', command: () => new TrashFinishedItemsCommand('TrashFinishedItems') },
  { name: 'sort finished items', select: 'none', command: () => new SortFinishedItemsCommand('SortFinishedItems') },
  { name: 'cut', command: () => new CutCommand('CutWithKeyboard') },
  {
    name: 'paste',
    command: (s) => {
      const tops = s.pool.getItemsByParentId(A);
      clipboard.text = toMarkdownChecklist(tops, (item) => s.pool.getItemsByParentId(item.id));
      s.ui.selectedItem(B);
      return new PasteCommand('PasteWithKeyboard');
    },
  },
];

/** The clipboard through the host: the cut writes it, the paste reads what was set up. */
export function clipboardChannel(message: { cmd?: string; args?: { text?: string } }): unknown {
  if (message.cmd === 'plugin:clipboard-manager|write_text') clipboard.text = message.args?.text ?? '';
  return message.cmd === 'plugin:clipboard-manager|read_text' ? clipboard.text : null;
}

/** A store with the text loaded as the open document, as the file commands leave it. */
export function openStore(text: string): RootStore {
  const store = new RootStore();
  store.pool.JSONToPool(text);
  store.file.currentFile = '/documents/bench.qvn';
  return store;
}

/**
 * Lets the timers of the last round run (the record each commit writes on the
 * next turn, the editing restore after undo): until then they hold its store.
 */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export async function execute(store: RootStore, command: Command<unknown>): Promise<void> {
  store.commands.executeCommand(command);
  await store.transactions.turns.whenIdle(() => undefined);
}

function timed(fn: () => unknown): Promise<number> {
  const start = performance.now();
  return Promise.resolve(fn()).then(() => performance.now() - start);
}

interface Figures {
  step: number;
  /** The part of the best step spent in the views' reactions. */
  views: number;
  undo: number;
  redo: number;
  reactions: { most: number; total: number };
}

async function run(test: Case, text: string, gc: () => void): Promise<Figures> {
  const best: Figures = { step: Infinity, views: 0, undo: Infinity, redo: Infinity, reactions: { most: 0, total: 0 } };
  for (let round = 0; round < ROUNDS; round++) {
    await settle();
    const store = openStore(text);
    const children = store.pool.getItemsByParentId(A).map((item) => item.id);
    if ((test.select ?? 'children') === 'children') store.ui.selectedItem(children);
    else if (test.select === 'first') store.ui.selectedItem(children[0]);
    const command = test.command(store);
    const watch = await watchViews(store);
    gc();
    const step = await timed(() => execute(store, command));
    if (step < best.step) [best.step, best.views] = [step, watch.spentMs()];
    best.reactions = { most: Math.max(best.reactions.most, watch.mostRuns()), total: Math.max(best.reactions.total, watch.totalRuns()) };
    if (store.transactions.canUndo) {
      best.undo = Math.min(best.undo, await timed(() => store.transactions.undo()));
      best.redo = Math.min(best.redo, await timed(() => store.transactions.redo()));
    }
    watch.stop();
  }
  return best;
}

/** One line per command: the best of its rounds at each size, the ratio, and its undo and redo. */
export async function scalingLines(gc: () => void, only?: string): Promise<string[]> {
  const texts = new Map<string, string>();
  const textOf = (n: number, trashed: boolean) => {
    const key = `${n}:${trashed}`;
    if (!texts.has(key)) texts.set(key, JSON.stringify(documentOf(n, trashed)));
    return texts.get(key)!;
  };
  const ms = (value: number) => (value === Infinity ? '-' : `${value.toFixed(1)} ms`);
  const ratio = (small: number, large: number) => (small === Infinity ? '' : `x${(large / small).toFixed(1)}`);
  const lines = [
    `bulk commands on n and 4n selected items (each with one child), best of ${ROUNDS}; linear is about x4;`,
    `  views t a/b: at 4n, t of the step was spent in the views' reactions, a of them ran, none more than b times`,
  ];
  for (const test of CASES) {
    if (only !== undefined && !test.name.includes(only)) continue;
    const [small, large] = [await run(test, textOf(SIZES[0], test.trashed ?? false), gc), await run(test, textOf(SIZES[1], test.trashed ?? false), gc)];
    const history = large.undo === Infinity ? '' : `   undo ${ms(large.undo)} ${ratio(small.undo, large.undo)}, redo ${ms(large.redo)} ${ratio(small.redo, large.redo)}`;
    lines.push(
      `  ${test.name.padEnd(22)} ${ms(small.step).padStart(9)} ${ms(large.step).padStart(9)} ${ratio(small.step, large.step).padEnd(5)}` +
        ` views ${ms(large.views).padStart(9)} ${large.reactions.total}/${large.reactions.most}x${history}`,
    );
  }
  return lines;
}
