// Making a document from each template as New from Template does (generate,
// write as JSON text, load), and the id source that generation needs.
import { newId, newIds } from '../../interface/core/ids';
import { RootStore } from '../../interface/core/root-store';
import { TemplateList } from '../../interface/dialogs/templates/template-list';

const ROUNDS = 10;
const ID_SAMPLE = 2_000;

function time(fn: () => void): number {
  const start = performance.now();
  fn();
  return performance.now() - start;
}

const collect = (globalThis as { gc?: () => void }).gc ?? (() => undefined);

/** Best and median of the rounds after one warm-up round. */
function measure(fn: () => void): { best: number; median: number } {
  const figures: number[] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    collect();
    const ms = time(fn);
    if (round > 0) figures.push(ms);
  }
  figures.sort((a, b) => a - b);
  return { best: figures[0], median: figures[Math.floor(figures.length / 2)] };
}

console.info = () => undefined;
const ms = (figure: { best: number; median: number }) => `${figure.best.toFixed(1)} ms (median ${figure.median.toFixed(1)})`;
const store = new RootStore();

console.log(`templates: best of ${ROUNDS} rounds`);
for (const template of TemplateList) {
  let text = '';
  const generate = measure(() => void (text = JSON.stringify(template.generate())));
  const load = measure(() => store.pool.JSONToPool(text));
  const count = store.pool.items.length;
  console.log(`  ${template.name.padEnd(18)} ${String(count).padStart(6)} items  generate + JSON ${ms(generate)}  load ${ms(load)}`);
}

const perHashedId = time(() => {
  for (let n = 0; n < ID_SAMPLE; n++) newId();
}) / ID_SAMPLE;
const batch = measure(() => void newIds(23_430));
console.log(`  ids for 23,430 items: batch ${ms(batch)}; one hashed id each would take about ${((perHashedId * 23_430) / 1000).toFixed(1)} s`);
