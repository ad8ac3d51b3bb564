// Files that used to hold the program: a settings file that is a FIFO, and a
// document whose one item holds 10 MB of text, which opens, answers keys, is
// edited, copied and saved whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { dirname } from 'node:path';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';
import { idFromName as id, itemRecord as record } from './records.mjs';
// 10 MB with escapes and astral characters throughout.
const LONG = 'Long "text" \\ é 🎉 '.repeat(600_000).slice(0, 10_000_000);

let display;
let home;
let app;
let doc;

const textOf = (file, name) => JSON.parse(readFileSync(file, 'utf8')).find((item) => item.id === id(name)).text;

async function stateOf(name) {
  const reply = await app.run(`return document.querySelector(\`.item-container[data-id="\${a[0]}"]\`)?.dataset.state ?? null;`, id(name));
  return reply.value;
}

const becomes = (name, state) => waitFor(async () => (await stateOf(name)) === state, { timeout: 30000, what: `${name} ${state}` });

/** The text the row of the item shows. */
async function shownOf(name) {
  const reply = await app.run(`return document.querySelector(\`.item-container[data-id="\${a[0]}"] .editor\`).textContent;`, id(name));
  return reply.value;
}

function clipboard() {
  const r = spawnSync('xclip', ['-selection', 'clipboard', '-o'], {
    env: { ...process.env, DISPLAY: display.display },
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  return r.status === 0 ? r.stdout : '';
}

/** Waits for the next save of the document, then reads the item's text from it. */
async function savedText(name, before) {
  await waitFor(() => textOf(doc, name) !== before, { timeout: 30000, what: `${name} saved` });
  return textOf(doc, name);
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  mkdirSync(dirname(home.settingsFile), { recursive: true });
  spawnSync('mkfifo', [home.settingsFile]);
  doc = home.write('docs/long.qvn', JSON.stringify([
    record('long', 'root', 'a0', LONG),
    record('short', 'root', 'a1', 'Short'),
    record('kid', id('long'), 'a0', 'Kid'),
  ]));
  app = await launch(home, { args: [doc] });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('a settings file that is a FIFO is left alone and the program starts with the defaults', async () => {
  await becomes('long', 'selected');
  assert.ok(statSync(home.settingsFile).isFIFO());
  assert.match(home.log(), /⚠️ STORE - Settings file is not a regular file, left in place: /);
});

test('an item of 10 MB opens, the outline answers keys, and its text is edited, copied and saved whole', async () => {
  await becomes('long', 'selected');
  await app.keys('down');
  await becomes('short', 'selected');
  await app.keys('up');
  await becomes('long', 'selected');
  await app.keys('right');
  await becomes('kid', 'selected');
  await app.keys('left');
  await becomes('long', 'selected');

  // Typed at the end of what the row shows: the rest of the text follows it.
  await app.keys('enter');
  await becomes('long', 'editing');
  const shown = await shownOf('long');
  assert.ok(shown.length > 1000 && shown.length < LONG.length, `${shown.length} characters shown`);
  await app.keys('x', 'escape');
  const edited = LONG.slice(0, shown.length) + 'x' + LONG.slice(shown.length);
  assert.equal(await savedText('long', LONG), edited);

  // All that is shown, selected, stands for the whole text: it copies whole, and typing replaces it whole.
  await app.keys('enter');
  await becomes('long', 'editing');
  await app.keys('ctrl+a', 'ctrl+c');
  await waitFor(() => clipboard().length > shown.length, { what: 'the text on the clipboard' });
  assert.ok(clipboard() === edited, 'the whole text is copied');
  await app.keys('y', 'escape');
  assert.equal(await savedText('long', edited), 'y');
  assert.equal(textOf(doc, 'short'), 'Short');
});
