// Search: in the 23,430-item Stress Test document, key press to painted result
// rows while typing in the search dialog and in the command menu, beside the
// same typing in a document of one item.
//   node bench/search/run.mjs [build folder]
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const build = resolve(process.argv[2] ?? 'build/release');
const PRESSES = 200;
const PAUSE_MS = 40;
const GOAL_P95_MS = 16;
const GOAL_RATIO = 2;
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
// The harness reads the program's path when it loads.
const { startDisplay, makeHome, launch, KEYS } = await import('../../tests/e2e/harness.mjs');
const { pressToPaintTimes } = await import('../press-paint.mjs');

const id = (n) => `s${n.toString(36).padStart(23, '0')}`;
const record = (n, parent, position, text) => ({
  id: id(n), parent_id: parent, position, text, finished: false,
  finishedAt: null, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});
const key = (k) => `a${k.toString(36)}`;

/** The Stress Test template's shape and texts: 30 top items, five children each, five levels. */
function stressDocument() {
  const items = [];
  const addLevel = (parent, level) => {
    const size = level === 1 ? 30 : 5;
    for (let place = 1; place <= size; place++) {
      const n = items.length;
      items.push(record(n, parent, key(place - 1), `Task level ${level}, item ${place}`));
      if (level < 5) addLevel(id(n), level + 1);
    }
  };
  addLevel('root', 1);
  return items;
}

// Typing a query that matches many tasks, taking it back, and a query that matches none.
const CYCLE = [...'item 3', ...Array(6).fill(KEYS.backspace), ...'zq', KEYS.backspace, KEYS.backspace];
const PRESS_KEYS = Array.from({ length: PRESSES }, (_, i) => CYCLE[i % CYCLE.length]);

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)] };
};
const fmt = ({ median, p95 }) => `median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms`;

async function waitPage(app, body, what) {
  const end = Date.now() + 60000;
  while (!(await app.run(body)).value) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

/** Opens the dialog with its key, types the presses and answers each press-to-paint time. */
async function typingTimes(app, openKey, placeholder) {
  await app.keys(openKey);
  await waitPage(app, `return document.activeElement?.placeholder === ${JSON.stringify(placeholder)};`, placeholder);
  const times = await pressToPaintTimes(app, PRESS_KEYS, PAUSE_MS);
  await app.keys('escape');
  await waitPage(app, `return !document.querySelector('.kit-dialog');`, 'the dialog to close');
  return times;
}

async function measure(display, items) {
  const home = makeHome(display.display);
  const path = home.write('docs/search.qvn', JSON.stringify(items));
  const app = await launch(home, { args: [path] });
  try {
    await waitPage(app, `return [...document.querySelectorAll('.item-container')].some((r) => r.dataset.state === 'selected');`, 'the first item selected');
    const search = await typingTimes(app, 'ctrl+f', 'Search tasks...');
    const menu = await typingTimes(app, 'ctrl+k', 'Type a command or search...');
    return { search, menu };
  } finally {
    await app.close();
    // The program's last log lines may still land as it ends.
    await sleep(500);
    home.remove();
  }
}

const display = await startDisplay();
let large;
let small;
try {
  large = await measure(display, stressDocument());
  small = await measure(display, [record(0, 'root', 'a0', 'Task level 1, item 1')]);
} finally {
  display.stop();
}

console.log(`search, key press -> painted result rows, ${PRESSES} presses ("item 3" typed and taken back, then "zq")`);
for (const [name, field] of [['search dialog', 'search'], ['command menu', 'menu']]) {
  const big = stats(large[field]);
  const one = stats(small[field]);
  const ratio = big.p95 / one.p95;
  console.log(`  ${name}, 23,430 items: ${fmt(big)} (${large[field].length} measured; goal: p95 under ${GOAL_P95_MS} ms)`);
  console.log(`  ${name}, one item (floor): ${fmt(one)} (${small[field].length} measured)`);
  console.log(`  ${name}, p95 ratio to the floor: ${ratio.toFixed(2)} (goal: within ${GOAL_RATIO})`);
}
process.exit(0);
