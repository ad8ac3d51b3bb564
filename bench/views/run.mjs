// Views: with a 23,430-item document, the time from the path given on the
// command line to the first painted columns, and key press to paint while
// typing in an item of a column of 1,000 siblings, beside the same typing in
// a document of one item; and New from Template "Stress Test" to the first
// painted column.
//   node bench/views/run.mjs [build folder] [runs]
import { mkdirSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const build = resolve(process.argv[2] ?? 'build/release');
const runs = Number(process.argv[3] ?? 5);
const PRESSES = 200;
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
// The harness reads the program's path when it loads.
const { startDisplay, makeHome, launch } = await import('../../tests/e2e/harness.mjs');

const id = (n) => `i${n.toString(36).padStart(23, '0')}`;
const record = (n, parent, position, text) => ({
  id: id(n), parent_id: parent, position, text, finished: n % 7 === 0,
  finishedAt: null, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});
const key = (k) => `a${k.toString(36).padStart(4, '0')}`;

/** 30 top items; the first has 1,000 children; the rest spread two levels deep: 23,430 in all. */
function largeDocument() {
  const items = [];
  let n = 0;
  const add = (parent, position, text) => (items.push(record(n, parent, position, text)), id(n++));
  const tops = Array.from({ length: 30 }, (_, i) => add('root', key(i), `Top ${i}`));
  for (let i = 0; i < 1000; i++) add(tops[0], key(i), `Sibling ${i}`);
  let left = 23430 - items.length;
  for (let t = 1; left > 0; t = (t % 29) + 1) {
    const parent = add(tops[t], key(items.length), `Group ${items.length}`);
    left--;
    for (let c = 0; c < 20 && left > 0; c++, left--) add(parent, key(c), `Task ${items.length} with some text`);
  }
  return items;
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)] };
};
const fmt = ({ median, p95 }) => `median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms`;

/** Edits the first row of the column at `columnIndex` once it shows all its `rows`, types PRESSES keys and answers each press-to-paint time. */
async function typingTimes(app, columnIndex, rows) {
  for (;;) {
    const shown = await app.run(`return document.querySelectorAll('.column')[a[0]]?.querySelectorAll('.item-container').length ?? 0;`, columnIndex);
    if (shown.value >= rows) break;
    await sleep(50);
  }
  const box = await app.run(
    `const row = document.querySelectorAll('.column')[a[0]].querySelector('.editor');
     const r = row.getBoundingClientRect(); return [Math.round(r.x + 3), Math.round(r.y + r.height / 2)];`,
    columnIndex,
  );
  await app.pointer([{ move: box.value }, { down: 0 }, { up: 0 }]);
  await app.keys('enter', 'end');
  await sleep(300);
  await app.run(`window.__times = [];
    document.addEventListener('keydown', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__times.push(performance.now() - start), 0));
    }, true); return true;`);
  const actions = [];
  for (let i = 0; i < PRESSES; i++) actions.push({ type: 'keyDown', value: 'x' }, { type: 'keyUp', value: 'x' }, { type: 'pause', duration: 40 });
  await app.actions([{ type: 'key', id: 'keyboard', actions }]);
  await sleep(300);
  const times = (await app.run('return window.__times;')).value;
  await app.keys('escape');
  return times;
}

/** Launches with the document; answers the times from the program's start and from the page's load to the first frame with rows. */
async function openTimes(home, path) {
  const app = await launch(home, { args: [path] });
  const page = await app.run(`return await new Promise((done) => {
    const look = () => document.querySelector('.column .item-container') ? done([performance.now(), performance.timeOrigin]) : requestAnimationFrame(look);
    look(); });`);
  const [inPage, origin] = page.value;
  return { app, wall: origin + inPage - app.started, page: inPage };
}

/** Clicks the element's centre with the pointer. */
async function clickOn(app, selector) {
  const centre = await app.run(
    `const el = document.querySelector(a[0]); if (!el) return null;
     const r = el.getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
  );
  if (!centre.value) throw new Error(`nothing matches ${selector}`);
  await app.pointer([{ move: centre.value }, { down: 0 }, { up: 0 }]);
}

/** New from Template "Stress Test" on the files screen: the click on the template to rows in the page (wall clock). */
async function templateTime(home) {
  const answers = home.file('answers.json');
  mkdirSync(home.file('docs'), { recursive: true });
  writeFileSync(answers, JSON.stringify([home.file('docs', 'stress.qvn')]));
  home.env.QUORVANE_TEST_DIALOG_ANSWERS = answers;
  const app = await launch(home);
  for (;;) {
    const shown = await app.run(`return !!document.querySelector('[data-entry=new-from-template]');`);
    if (shown.value) break;
    await sleep(50);
  }
  await clickOn(app, '[data-entry=new-from-template]');
  for (;;) {
    const listed = await app.run(`return !!document.querySelector('[data-template=stress-test]');`);
    if (listed.value) break;
    await sleep(50);
  }
  const start = performance.now();
  await clickOn(app, '[data-template=stress-test]');
  for (;;) {
    const rows = await app.run(`return !!document.querySelector('.column .item-container');`);
    if (rows.value) break;
    if (performance.now() - start > 60000) throw new Error('no rows after New from Template');
    await sleep(10);
  }
  const ms = performance.now() - start;
  await app.close();
  return ms;
}

const display = await startDisplay();
const fromTemplate = [];
const open = [];
const openPage = [];
const openSmall = [];
const openSmallPage = [];
let large;
let small;
try {
  const text = JSON.stringify(largeDocument());
  for (let i = 0; i < runs; i++) {
    const home = makeHome(display.display);
    const path = home.write('docs/large.qvn', text);
    const { app, wall, page } = await openTimes(home, path);
    open.push(wall);
    openPage.push(page);
    if (i === runs - 1) large = await typingTimes(app, 1, 1000);
    await app.close();
    home.remove();
  }
  for (let i = 0; i < runs; i++) {
    const home = makeHome(display.display);
    const path = home.write('docs/small.qvn', JSON.stringify([record(0, 'root', 'a0', 'Only')]));
    const { app, wall, page } = await openTimes(home, path);
    openSmall.push(wall);
    openSmallPage.push(page);
    if (i === runs - 1) small = await typingTimes(app, 0, 1);
    await app.close();
    home.remove();
  }
  for (let i = 0; i < runs; i++) {
    const home = makeHome(display.display);
    fromTemplate.push(await templateTime(home));
    home.remove();
  }
} finally {
  display.stop();
}
console.log(`views, a document of 23,430 items, ${runs} runs`);
console.log(`  command line -> first painted columns (from the program's start):  ${fmt(stats(open))}`);
console.log(`  page load -> first painted columns (in the page):                  ${fmt(stats(openPage))}`);
console.log(`  the same for a document of one item: ${fmt(stats(openSmall))}; in the page ${fmt(stats(openSmallPage))}`);
console.log(`  New from Template "Stress Test" -> first painted column (wall clock): ${fmt(stats(fromTemplate))} (goal: under 1 s)`);
console.log(`key press -> paint, ${PRESSES} presses`);
console.log(`  in a column of 1,000 siblings (large document): ${fmt(stats(large))} (${large.length} measured)`);
console.log(`  in a document of one item:                     ${fmt(stats(small))} (${small.length} measured)`);
process.exit(0);
