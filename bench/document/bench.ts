// Loading, saving and undoing a document of 23,430 items, beside the
// platform's JSON parser and serialiser as the floor.
import { orderKeysFirst } from '../../interface/core/order-keys';
import { RootStore } from '../../interface/core/root-store';
import type { ItemRecord } from '../../interface/core/item';

const LEVELS = [30, 10, 77]; // 30 + 300 + 23,100 = 23,430 items
const ROUNDS = 15;

function idOf(n: number): string {
  return 'q' + n.toString(36).padStart(23, '0');
}

function buildDocument(): ItemRecord[] {
  const records: ItemRecord[] = [];
  let next = 0;
  const time = '2025-03-01T08:05:09.042Z';
  const grow = (parentId: string, depth: number) => {
    if (depth === LEVELS.length) return;
    const keys = orderKeysFirst(LEVELS[depth]);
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
