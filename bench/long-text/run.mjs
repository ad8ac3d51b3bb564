// Long text: a document whose first item holds 10 MB of text, beside the floor,
// the same document whose first item holds only what its row shows (the same
// rows, window and drawn characters). For each: the program's start to its
// first frame with rows; key press to paint with the arrow keys moving the
// selection onto and off the long item; key press to paint while typing a
// query that the long item matches at its very end in the command menu. The
// floor of the open adds the page's own read and parse of the 10 MB file,
// which no program can skip.
//   node bench/long-text/run.mjs [build folder] [runs]
import { loadavg } from 'node:os';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const build = resolve(process.argv[2] ?? 'build/release');
const runs = Number(process.argv[3] ?? 3);
const PRESSES = 60;
const PAUSE_MS = 60;
const GOAL_RATIO = 1.3;
const TAIL = ' zanzibar';
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
// The harness reads the program's path when it loads.
const { startDisplay, makeHome, launch, KEYS } = await import('../../tests/e2e/harness.mjs');
const { newestProcessOf, startedAt } = await import('../proc.mjs');
const { pressToPaintTimes } = await import('../press-paint.mjs');

const id = (name) => name.padEnd(24, '0');
const record = (name, parent, position, text) => ({
  id: id(name), parent_id: parent, position, text, finished: false,
  finishedAt: null, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});
const LONG = 'Lorem ipsum "dolor" sit amet, é ✓ 🎉 '.repeat(300_000).slice(0, 10_000_000 - TAIL.length) + TAIL;
const documentWith = (text) => JSON.stringify([record('long', 'root', 'a0', text), record('short', 'root', 'a1', 'Short'), record('kid', id('long'), 'a0', 'Kid')]);

const ARROWS = Array.from({ length: PRESSES }, (_, i) => (i % 2 === 0 ? KEYS.down : KEYS.up));
const QUERY = Array.from({ length: PRESSES }, (_, i) => [...'zanz', KEYS.backspace, KEYS.backspace, KEYS.backspace, KEYS.backspace][i % 8]);

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)] };
};
const fmt = ({ median, p95 }) => `median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms`;

async function waitPage(app, body, what, ...args) {
  const end = Date.now() + 120000;
  while (!(await app.run(body, ...args)).value) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

const selected = (app, name) =>
  waitPage(app, `return document.querySelector(\`.item-container[data-id="\${a[0]}"]\`)?.dataset.state === 'selected';`, `${name} selected`, id(name));

/** One run of the program with the document: its figures, and the characters the long row shows. */
async function measure(display, text, { readParse = false } = {}) {
  const home = makeHome(display.display);
  const path = home.write('docs/long.qvn', documentWith(text));
  const app = await launch(home, { args: [path] });
  try {
    const page = await app.run(`return await new Promise((done) => {
      const look = () => document.querySelector('.column .item-container') ? done(performance.timeOrigin + performance.now()) : requestAnimationFrame(look);
      look(); });`);
    const open = page.value - startedAt(newestProcessOf(process.env.QUORVANE_BINARY));
    await selected(app, 'long');
    const shown = (await app.run(`return document.querySelector(\`.item-container[data-id="\${a[0]}"] .editor\`).textContent.length;`, id('long'))).value;
    const arrows = await pressToPaintTimes(app, ARROWS, PAUSE_MS);
    await selected(app, 'long');
    await app.keys('ctrl+k');
    await waitPage(app, `return document.activeElement?.placeholder === 'Type a command or search...';`, 'the command menu');
    const menu = await pressToPaintTimes(app, QUERY, PAUSE_MS);
    await app.keys('escape');
    let read = 0;
    if (readParse) {
      const r = await app.run(`const start = performance.now();
        JSON.parse(await window.__QUORVANE_TEST__.invoke('plugin:fs|read_text_file', { path: a[0] }));
        return performance.now() - start;`, path);
      read = r.value;
    }
    return { open, arrows, menu, read, shown };
  } finally {
    await app.close();
    await sleep(500);
    home.remove();
  }
}

const display = await startDisplay();
const long = [];
const floor = [];
try {
  for (let i = 0; i < runs; i++) {
    const ours = await measure(display, LONG, { readParse: true });
    long.push(ours);
    floor.push(await measure(display, LONG.slice(0, ours.shown) + TAIL));
  }
} finally {
  display.stop();
}

const all = (list, field) => list.flatMap((run) => run[field]);
const openOurs = stats(all(long, 'open'));
const openFloor = stats(all(floor, 'open'));
const readParse = stats(all(long, 'read'));
const openRatio = openOurs.median / (openFloor.median + readParse.median);
console.log(`long text: one item of ${LONG.length.toLocaleString('en')} characters, its row showing ${long[0].shown.toLocaleString('en')};`);
console.log(`  floor: the same document with that item holding what its row shows; ${runs} runs; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log(`  open, start to first frame with rows: quorvane ${fmt(openOurs)}   floor ${fmt(openFloor)} + read and parse of the file in the page ${fmt(readParse)}`);
console.log(`    ratio of medians ${openRatio.toFixed(2)} (goal: at most ${GOAL_RATIO}) ${openRatio <= GOAL_RATIO ? 'ok' : 'MISSED'}`);
for (const [name, field] of [['arrow keys onto and off the long item', 'arrows'], ['command menu query matching its end', 'menu']]) {
  const ours = stats(all(long, field));
  const base = stats(all(floor, field));
  const ratio = ours.p95 / base.p95;
  console.log(`  ${name}, press -> paint: quorvane ${fmt(ours)}   floor ${fmt(base)}   p95 ratio ${ratio.toFixed(2)} (goal: at most ${GOAL_RATIO}) ${ratio <= GOAL_RATIO ? 'ok' : 'MISSED'}`);
}
process.exit(0);
