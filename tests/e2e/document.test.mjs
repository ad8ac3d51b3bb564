// A document opened from the command line, changed through a command, is
// saved by the automatic save with exactly the expected bytes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';
import { idFromName as id, itemRecord as record } from './records.mjs';
const records = [
  record('alpha', 'root', 'a0', 'Alpha'),
  record('beta', 'root', 'a1', 'Beta "quoted" \\ back\tslash é ✓ 🎉 \u2028'),
  record('gamma', id('alpha'), 'a0', 'Gamma', { finished: true, finishedAt: '2025-02-03T04:05:06.789Z' }),
];

let display;
let home;
let app;
let doc;

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  doc = home.write('lists/groceries.qvn', JSON.stringify(records));
  app = await launch(home, { args: [doc] });
  await waitFor(async () => {
    const r = await app.run('const s = window.__QUORVANE_TEST__ && window.__QUORVANE_TEST__.store; return !!s && s.file.currentFile;');
    return r.ok && r.value === doc;
  }, { what: 'the document to open' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('opening leaves the file untouched', async () => {
  await sleep(700);  // longer than the save delay: a save would come meanwhile
  assert.equal(readFileSync(doc, 'utf8'), JSON.stringify(records));
});

test('a change is written 500 ms after the commit, byte for byte', async () => {
  const changed = await app.run(`
    const s = window.__QUORVANE_TEST__.store;
    const committed = Date.now();
    s.transactions.transaction(() => s.pool.getItemById(a[0]).updateText('Beta, changed'), 'Test');
    return { committed, updatedAt: JSON.parse(JSON.stringify(s.pool.getItemById(a[0]).updatedAt)) };`, id('beta'));
  assert.equal(changed.ok, true, changed.error);
  const expected = JSON.stringify(records.map((r) =>
    r.id === id('beta') ? { ...r, text: 'Beta, changed', updatedAt: changed.value.updatedAt } : r));
  await waitFor(() => readFileSync(doc, 'utf8') !== JSON.stringify(records), { what: 'the save' });
  assert.equal(readFileSync(doc, 'utf8'), expected);
  // Timers never fire early, so however loaded the machine the file was written 500 ms after the
  // commit or later (file times lag the clock by a few milliseconds).
  const delay = statSync(doc).mtimeMs - changed.value.committed;
  assert.ok(delay >= 490, `written ${delay} ms after the commit`);
});

test('a large document is handed over in pieces and written whole, byte for byte', async () => {
  // About 2 MB of text: eight pieces and more, with escapes and astral characters across them.
  const many = Array.from({ length: 6000 }, (_, n) =>
    record(`big${n.toString(36)}`, 'root', `a${n.toString(36).padStart(4, '0')}`, `Item ${n} "q" \\ \n é ✓ 🎉 ${'x'.repeat(n % 300)}`));
  const text = JSON.stringify(many);
  const file = home.write('lists/large.qvn', text);
  const opened = await app.run(`
    const s = window.__QUORVANE_TEST__.store;
    await s.transactions.flushSave();
    s.file.currentFile = a[0];
    s.pool.JSONToPool(a[1]);
    s.transactions.transaction(() => s.pool.items[a[2]].updateText('Changed in the middle'), 'Test');
    return s.pool.poolToJSON();`, file, text, 3000);
  assert.equal(opened.ok, true, opened.error);
  assert.ok(opened.value.length > 8 * 256 * 1024);
  await waitFor(() => readFileSync(file, 'utf8') !== text, { timeout: 60000, what: 'the large document saved' });
  assert.equal(readFileSync(file, 'utf8'), opened.value);
  const log = home.log();
  assert.match(log, new RegExp(`Content size: ${Buffer.byteLength(opened.value)} bytes`));
});
