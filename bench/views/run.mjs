// Views: with documents of 23,430 and 100,000 items, the time from the path
// given on the command line to the first painted columns, beside the floor
// program (bench_views_floor) doing the same from its own start, both started
// and watched through WebKitWebDriver in the same way; resident
// memory per item (program plus web process); key press to paint while
// typing in an item of a column of 1,000 siblings, beside the same typing in
// a document of one item; and New from Template "Stress Test" to the first
// painted column.
//   node bench/views/run.mjs [build folder] [runs]
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const build = resolve(process.argv[2] ?? 'build/release');
const runs = Number(process.argv[3] ?? 5);
const PRESSES = 200;
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
// The harness reads the program's path when it loads.
const { startDisplay, makeHome, launch } = await import('../../tests/e2e/harness.mjs');
const { largeDocument, oneItem } = await import('./documents.mjs');
const { newestProcessOf, programAndWebProcess, residentKiB, startedAt } = await import('../proc.mjs');
const FLOOR = resolve(build, 'bench/views/bench_views_floor');
const SETTLE_MS = 8000; // before memory is read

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

/** Where each program draws its rows. */
const ROWS = { ours: '.column .item-container', floor: '.column .row' };

/**
 * Launches the program (or the floor) through the driver with the document; answers the time from
 * its own start to its first frame with rows. Both are driven alike, so both pay the driver alike.
 */
async function openTimes(home, path, binary = process.env.QUORVANE_BINARY, rows = ROWS.ours) {
  const app = await launch(home, { binary, args: [path] });
  const page = await app.run(`return await new Promise((done) => {
    const look = () => document.querySelector(a[0]) ? done([performance.now(), performance.timeOrigin]) : requestAnimationFrame(look);
    look(); });`, rows);
  const [inPage, origin] = page.value;
  const pid = newestProcessOf(binary);
  return { app, pid, wall: origin + inPage - startedAt(pid), page: inPage };
}

/** The resident memory of the program and its web process, once settled. */
async function settledKiB(pid) {
  await sleep(SETTLE_MS);
  return residentKiB(programAndWebProcess(pid));
}

/** The floor on the document: the time from its start to its first frame with rows, and optionally its settled memory. */
async function floorOpen(home, path, { memory = false } = {}) {
  const { app, pid, wall } = await openTimes(home, path, FLOOR, ROWS.floor);
  try {
    return { wall, kib: memory ? await settledKiB(pid) : 0 };
  } finally {
    await app.close();
  }
}

/** Removes the home; a program that was just ended may still be letting go of its files. */
async function removeHome(home) {
  for (let attempt = 0; ; attempt++) {
    try {
      return home.remove();
    } catch (error) {
      if (attempt === 5) throw error;
      await sleep(500);
    }
  }
}

/** Opens each size `runs` times in the program and in the floor; the memory is read on the last run. */
async function openSize(count) {
  const text = JSON.stringify(count === 1 ? oneItem() : largeDocument(count));
  const ours = [];
  const floor = [];
  let oursKiB = 0;
  let floorKiB = 0;
  for (let i = 0; i < runs; i++) {
    const last = i === runs - 1;
    const home = makeHome(display.display);
    const path = home.write('docs/open.qvn', text);
    const { app, pid, wall } = await openTimes(home, path);
    ours.push(wall);
    if (last) oursKiB = await settledKiB(pid);
    if (last && count === 23430) large = await typingTimes(app, 1, 1000);
    if (last && count === 1) small = await typingTimes(app, 0, 1);
    await app.close();
    const f = await floorOpen(home, path, { memory: last });
    floor.push(f.wall);
    if (last) floorKiB = f.kib;
    await removeHome(home);
  }
  return { count, ours: stats(ours), floor: stats(floor), oursKiB, floorKiB };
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
const sizes = [];
let large;
let small;

function printSizes() {
  console.log(`views, ${runs} runs each; times from each program's own start to its first frame with rows`);
  for (const { count, ours, floor } of sizes) {
    const r = ours.median / floor.median;
    const goal = count === 1 ? '' : ` (goal: at most 1.3) ${r <= 1.3 ? 'ok' : 'MISSED'}`;
    console.log(`  open ${String(count).padStart(6)} items: quorvane ${fmt(ours)}   floor ${fmt(floor)}   ratio ${r.toFixed(2)}${goal}`);
  }
  const [one, , hundred] = sizes;
  const perItem = (a, b) => (a - b) / (hundred.count - one.count);
  const oursPerItem = perItem(hundred.oursKiB, one.oursKiB);
  const floorPerItem = perItem(hundred.floorKiB, one.floorKiB);
  console.log(`memory, resident, program plus web process, ${SETTLE_MS / 1000} s after the open`);
  console.log(`  quorvane: ${one.oursKiB} KiB with 1 item, ${hundred.oursKiB} KiB with ${hundred.count}: ${oursPerItem.toFixed(2)} KiB per item (goal: at most 0.6) ${oursPerItem <= 0.6 ? 'ok' : 'MISSED'}`);
  console.log(`  floor:    ${one.floorKiB} KiB with 1 item, ${hundred.floorKiB} KiB with ${hundred.count}: ${floorPerItem.toFixed(2)} KiB per item`);
  console.log(`key press -> paint, ${PRESSES} presses`);
  console.log(`  in a column of 1,000 siblings (large document): ${fmt(stats(large))} (${large.length} measured)`);
  console.log(`  in a document of one item:                     ${fmt(stats(small))} (${small.length} measured)`);
}

/** True when the build answers the platform dialogs from a file, which the template's save dialog needs. */
function answersDialogs() {
  const cache = resolve(build, 'CMakeCache.txt');
  return existsSync(cache) && /^QUORVANE_TEST_HOOKS:BOOL=ON$/m.test(readFileSync(cache, 'utf8'));
}

try {
  for (const count of [1, 23430, 100000]) sizes.push(await openSize(count));
  printSizes();
  const templateRuns = answersDialogs() ? runs : 0;
  if (templateRuns === 0) console.log('  New from Template: not measured: its save dialog is answered only by a build with QUORVANE_TEST_HOOKS=ON (build/test)');
  for (let i = 0; i < templateRuns; i++) {
    const home = makeHome(display.display);
    try {
      fromTemplate.push(await templateTime(home));
    } catch (error) {
      console.log(`  New from Template: ${error.message}`);
    }
    await removeHome(home);
  }
} finally {
  display.stop();
}
if (fromTemplate.length > 0) console.log(`  New from Template "Stress Test" -> first painted column (wall clock): ${fmt(stats(fromTemplate))} (goal: under 1 s)`);
process.exit(0);
