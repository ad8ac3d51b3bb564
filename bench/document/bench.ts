// Loading, saving and undoing a document of 23,430 items, beside the
// platform's JSON parser and serialiser as the floor.
import { orderKeysFirst } from '../../interface/core/order-keys';
import { RootStore } from '../../interface/core/root-store';
import type { ItemRecord } from '../../interface/core/item';
import { ROOT_ID, TRASH_ID } from '../../interface/core/ids';
import { EmptyTrashCommand } from '../../interface/dialogs/trash/trash-commands';
import { DeleteSelectionCommand } from '../../interface/input/commands/delete';
import { CutCommand } from '../../interface/views/clipboard/clipboardCommands';
import { clipboardChannel, execute, openStore, scalingLines, settle } from './scaling';
import { watchViews } from './views';

const LEVELS = [30, 10, 77]; // 30 + 300 + 23,100 = 23,430 items
const LARGE_LEVELS = [100, 10, 99]; // 100 + 1,000 + 99,000 = 100,100 items
const ROUNDS = 15;
const BULK_ROUNDS = 5;

// The cut writes the clipboard through the host, the paste reads it: a channel that answers at once.
// A window as tall as the test screen: a newly shown column draws that many rows at once.
(globalThis as { window?: unknown }).window = {
  innerHeight: 800,
  webkit: { messageHandlers: { quorvane: { postMessage: async (message: object) => ({ ok: true, value: clipboardChannel(message) }) } } },
};

function idOf(n: number): string {
  return 'q' + n.toString(36).padStart(23, '0');
}

function buildDocument(levels = LEVELS): ItemRecord[] {
  const records: ItemRecord[] = [];
  let next = 0;
  const time = '2025-03-01T08:05:09.042Z';
  const grow = (parentId: string, depth: number) => {
    if (depth === levels.length) return;
    const keys = orderKeysFirst(levels[depth]);
    for (const position of keys) {
      const id = idOf(next++);
      records.push({
        id,
        parent_id: parentId,
        position,
        text: `Task ${next} — préparer l'étape ${depth + 1} "${position}"`,
        finished: next % 3 === 0,
        finishedAt: next % 3 === 0 ? time : null,
        createdAt: time,
        updatedAt: time,
      });
      grow(id, depth + 1);
    }
  };
  grow('root', 0);
  return records;
}

function time(fn: () => void): number {
  const start = performance.now();
  fn();
  return performance.now() - start;
}

interface Figure {
  best: number;
  median: number;
}

function summary(values: number[]): Figure {
  const sorted = [...values].sort((a, b) => a - b);
  return { best: sorted[0], median: sorted[Math.floor(sorted.length / 2)] };
}

const collect = (globalThis as { gc?: () => void }).gc ?? (() => undefined);

function measure(rounds: number, setup: () => () => void): Figure {
  const figures: number[] = [];
  for (let round = 0; round < rounds + 1; round++) {
    const run = setup();
    collect();
    const ms = time(run);
    if (round > 0) figures.push(ms); // the first round warms up
  }
  return summary(figures);
}

console.info = () => undefined; // the per-commit transaction record is not what is measured

const records = buildDocument();
const text = JSON.stringify(records);
const store = new RootStore();

const parse = measure(ROUNDS, () => () => void JSON.parse(text));
// As the file commands do: empty the pool in a clearing transaction, then load.
const load = measure(ROUNDS, () => {
  store.transactions.transaction(() => store.pool.clear(), 'clearPool', 'file');
  return () => store.pool.JSONToPool(text);
});
const parsed = JSON.parse(text);
const stringify = measure(ROUNDS, () => () => void JSON.stringify(parsed));
store.pool.JSONToPool(text);
let saved = '';
const save = measure(ROUNDS, () => () => void (saved = store.pool.poolToJSON()));
if (saved !== text) throw new Error('the saved text differs from the loaded one');

const undo = measure(ROUNDS, () => {
  store.pool.JSONToPool(text);
  store.transactions.transaction(() => {
    for (const item of store.pool.items) item.toggleFinished();
  }, 'Bench');
  return () => store.transactions.undo();
});
const operations = store.transactions.redoStack[0].operations.length;

interface BulkFigure extends Figure {
  /** The most runs that one step caused of any one of the views' reactions, and of all of them. */
  reactions: { most: number; total: number };
  /** The time of the step spent in the views' reactions (median of the rounds). */
  views: number;
}

/**
 * Times one bulk step on a freshly loaded document, prepared by `prepare` (not
 * timed), with the views' reaction attached as the mounted columns view is.
 */
async function bulk(text: string, prepare: (store: RootStore) => void, step: (store: RootStore) => unknown): Promise<BulkFigure> {
  const figures: number[] = [];
  const reactions = { most: 0, total: 0 };
  const views: number[] = [];
  for (let round = 0; round < BULK_ROUNDS + 1; round++) {
    await settle();
    const s = openStore(text);
    prepare(s);
    const watch = await watchViews(s);
    collect();
    const start = performance.now();
    await step(s);
    const ms = performance.now() - start;
    reactions.most = Math.max(reactions.most, watch.mostRuns());
    reactions.total = Math.max(reactions.total, watch.totalRuns());
    watch.stop();
    if (round > 0) {
      figures.push(ms);
      views.push(watch.spentMs());
    }
  }
  return { ...summary(figures), reactions, views: summary(views).median };
}

const selectRoots = (s: RootStore, count?: number) => s.ui.selectedItem(s.pool.getItemsByParentId(ROOT_ID).slice(0, count).map((i) => i.id));
const trashRoots = (s: RootStore, count?: number) => {
  selectRoots(s, count);
  s.transactions.transaction(() => new DeleteSelectionCommand('Bench').execute(s), 'Bench');
};
const total = (s: RootStore) => s.pool.items.length;

// Deleting every item in one step: the cut of all top-level items with their subtrees.
const cutAll = await bulk(text, (s) => selectRoots(s), (s) => execute(s, new CutCommand('CutWithKeyboard')));
const emptyTrash = await bulk(text, (s) => trashRoots(s), (s) => execute(s, new EmptyTrashCommand('EmptyTrash')));
const largeRecords = buildDocument(LARGE_LEVELS);
const largeText = JSON.stringify(largeRecords);
// 20 of the 100 top-level subtrees hold 20,020 items.
const largeTrash = await bulk(largeText, (s) => trashRoots(s, 20), (s) => execute(s, new EmptyTrashCommand('EmptyTrash')));
const undoLarge = await bulk(
  largeText,
  (s) => {
    trashRoots(s, 20);
    s.transactions.transaction(() => new EmptyTrashCommand('Bench').execute(s), 'Bench');
  },
  (s) => s.transactions.undo(),
);
const redoLarge = await bulk(
  largeText,
  (s) => {
    trashRoots(s, 20);
    s.transactions.transaction(() => new EmptyTrashCommand('Bench').execute(s), 'Bench');
    s.transactions.undo();
  },
  (s) => s.transactions.redo(),
);
const check = new RootStore();
check.pool.JSONToPool(largeText);
trashRoots(check, 20);
const trashed = check.pool.trashedItems.length;
check.transactions.transaction(() => new EmptyTrashCommand('Bench').execute(check), 'Bench');
if (total(check) !== largeRecords.length - trashed) throw new Error('the trash was not emptied');

const ms = (figure: Figure) => `${figure.best.toFixed(1)} ms (median ${figure.median.toFixed(1)})`;
const verdict = (ok: boolean) => (ok ? 'ok' : 'MISSED');
console.log(`document: ${records.length} items, ${(text.length / 1e6).toFixed(1)} MB of text; best of ${ROUNDS} rounds`);
console.log(`  JSON.parse                    ${ms(parse)}`);
console.log(`  JSON.stringify                ${ms(stringify)}`);
const loadRatio = load.best / parse.best;
const saveRatio = save.best / stringify.best;
console.log(`  load: JSONToPool              ${ms(load)} = ${loadRatio.toFixed(2)} x the floor (goal: within 3 x) ${verdict(loadRatio <= 3)}`);
console.log(`  save: poolToJSON              ${ms(save)} = ${saveRatio.toFixed(2)} x the floor (goal: within 2 x) ${verdict(saveRatio <= 2)}`);
console.log(`  undo: ${operations} operations  ${ms(undo)} (goal: under 200 ms) ${verdict(undo.median < 200)}`);
const reran = ({ reactions, views }: BulkFigure) =>
  `views: ${reactions.total} reactions ran (none more than ${reactions.most}x) in ${views.toFixed(1)} ms`;
const under = (figure: BulkFigure, goal: number) => `(goal: under ${goal} ms) ${verdict(figure.median < goal)}; ${reran(figure)}`;
console.log(`bulk steps, best of ${BULK_ROUNDS} rounds (floor: JSON.parse of the whole 23,430-item document above, ${parse.best.toFixed(1)} ms)`);
console.log(`  delete all ${records.length} items in one step (cut)          ${ms(cutAll)} ${under(cutAll, 100)}`);
console.log(`  empty a trash of ${records.length} items                      ${ms(emptyTrash)} ${under(emptyTrash, 100)}`);
console.log(`  remove ${trashed} of ${largeRecords.length} items (empty the trash)     ${ms(largeTrash)} ${under(largeTrash, 100)}`);
console.log(`  undo that removal (${trashed} additions)               ${ms(undoLarge)} ${under(undoLarge, 100)}`);
console.log(`  redo it (${trashed} removals)                          ${ms(redoLarge)} ${under(redoLarge, 100)}`);
for (const line of await scalingLines(collect)) console.log(line);
