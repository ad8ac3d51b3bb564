// Printing through the real program: the print dialog opened with Ctrl+P and
// from the context menu, a PDF written into the output folder and read back
// with pdfinfo, the printed items marked finished as one undo step, and the
// texts of an empty print and of a missing output folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';

const PDF_NAME = /^quorvane-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.pdf$/;
const TASKS = ['Buy milk', 'Call mum', 'Pay rent', 'Water plants', 'Book dentist'];

let display;
let home;
let app;
let doc;
let out;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

function item(text, position, { parent = 'root', finished = false } = {}) {
  return {
    id: idOf(text),
    parent_id: parent === 'root' ? 'root' : idOf(parent),
    position,
    text,
    finished,
    finishedAt: finished ? '2026-01-02T00:00:00.000Z' : null,
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
  };
}

/** The finished flags of the tasks in the saved file. */
function finishedInFile() {
  const items = JSON.parse(readFileSync(doc, 'utf8'));
  return TASKS.map((text) => items.find((entry) => entry.text === text).finished);
}

const dialogText = () => app.run(`return document.querySelector('.print-dialog')?.textContent ?? null;`).then((r) => r.value);

/** The Print button's label once the preview is ready and the button enabled, else null. */
const enabledPrintLabel = () =>
  app.run(`const b = document.querySelector('.print-dialog .print-button'); return b && !b.disabled ? b.textContent : null;`).then((r) => r.value);

async function rowStates() {
  const reply = await app.run(`return Object.fromEntries([...document.querySelectorAll('.item-container')]
    .map((row) => [row.querySelector('.editor').textContent, row.dataset.state]));`);
  return reply.value ?? {};
}

async function rowPoint(text) {
  const reply = await app.run(
    `const e = [...document.querySelectorAll('.item-container .editor')].find((x) => x.textContent === a[0]);
     if (!e) return null;
     const r = e.getBoundingClientRect();
     return [Math.round(r.x + 5), Math.round(r.y + r.height / 2)];`,
    text,
  );
  assert.ok(reply.value, `no row ${text}`);
  return reply.value;
}

const pdfs = () => (existsSync(out) ? readdirSync(out) : []);

function pdfInfo(file) {
  const result = spawnSync('pdfinfo', [file], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return Object.fromEntries(result.stdout.split('\n').filter(Boolean).map((line) => line.split(/:\s+/, 2)));
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  out = home.file('printed');
  mkdirSync(out);
  doc = home.write(
    'docs/print.qvn',
    JSON.stringify([
      ...TASKS.map((text, n) => item(text, `a${n}`)),
      item('Old task', 'a5', { finished: true }),
      item('Errands', 'a6'),
      item('Post letter', 'a0', { parent: 'Errands' }),
    ]),
  );
  home.write(
    'data/com.quorvane/configuration.json',
    JSON.stringify({
      printMarkAsFinished: { value: true },
      printing: {
        value: { mode: 'files', files: { outputDirectory: out, openAfterExport: false, pageFormat: 'Letter', tasksPerPage: '2x2' } },
      },
    }),
  );
  app = await launch(home, { args: [doc] });
  await waitFor(() => rowStates().then((s) => s['Buy milk'] === 'selected'), { what: 'the document with its first row selected' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('Ctrl+P prints the column as a PDF of the configured pages and marks the tasks finished as one undo step', async () => {
  await app.keys('ctrl+p');
  // The column's five open tasks; the finished one and the folder print no ticket.
  assert.equal(await waitFor(enabledPrintLabel, { what: 'the Print button enabled' }), 'Print (5 items)');
  const previews = await app.run(`return document.querySelectorAll('.print-preview__image').length;`);
  assert.equal(previews.value, 2, 'two pages of four tickets at most');
  await app.screenshot('print-dialog');

  await app.keys('enter');
  // The export writes a temporary file and renames it when it is complete.
  const name = await waitFor(() => pdfs().find((file) => file.endsWith('.pdf')), { timeout: 30000, what: 'the PDF' });
  assert.match(name, PDF_NAME);
  await waitFor(() => dialogText().then((text) => text === null), { what: 'the dialog to close' });
  assert.deepEqual(pdfs(), [name], 'one file, no temporary file left');
  const info = pdfInfo(join(out, name));
  assert.equal(info.Pages, '2');
  // Letter as the settings give it: 216 × 279 mm.
  const [width, height] = info['Page size'].match(/^([\d.]+) x ([\d.]+) pts/).slice(1).map((pt) => (Number(pt) * 25.4) / 72);
  assert.ok(Math.abs(width - 216) < 0.01 && Math.abs(height - 279) < 0.01, info['Page size']);

  await waitFor(() => finishedInFile().every(Boolean), { what: 'the printed tasks finished in the saved file' });
  await app.keys('ctrl+z');
  await waitFor(() => finishedInFile().every((finished) => !finished), { what: 'one undo taking them all back' });
});

test('a selection that gives no ticket says so and prints nothing', async () => {
  // The folder alone, from its context menu: individual tasks skip folders.
  const folder = await rowPoint('Errands');
  await app.pointer([{ move: folder }, { down: 0 }, { up: 0 }]);
  await waitFor(() => rowStates().then((s) => s.Errands === 'selected'), { what: 'Errands selected' });
  await app.pointer([{ move: folder }, { down: 2 }, { up: 2 }]);
  const entry = await waitFor(
    () =>
      app
        .run(`const e = [...document.querySelectorAll('.kit-context-entry')].find((x) => x.textContent.startsWith('Print'));
              if (!e) return null; const r = e.getBoundingClientRect(); return [Math.round(r.x + 20), Math.round(r.y + r.height / 2)];`)
        .then((r) => r.value),
    { what: 'the item menu' },
  );
  await app.pointer([{ move: entry }, { pause: 100 }, { down: 0 }, { up: 0 }]);
  await waitFor(() => dialogText().then((text) => text?.includes('Nothing to print')), { what: 'Nothing to print' });
  const button = await app.run(`const b = document.querySelector('.print-dialog .print-button'); return [b.textContent, b.disabled];`);
  assert.deepEqual(button.value, ['Print (0 items)', true]);
  const before = pdfs();
  await app.keys('enter');
  await app.keys('escape');
  await waitFor(() => dialogText().then((text) => text === null), { what: 'Escape to close the dialog' });
  assert.deepEqual(pdfs(), before);

  // The cog closes the print dialog and opens the settings on their printing tab.
  await app.keys('ctrl+p');
  await waitFor(() => dialogText().then((text) => text !== null), { what: 'the print dialog again' });
  const cog = await app.run(`const r = document.querySelector('.print-dialog [data-icon=cog]').getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
  await app.pointer([{ move: cog.value }, { pause: 50 }, { down: 0 }, { up: 0 }]);
  const tab = () => app.run(`return document.querySelector('.settings-dialog__panel')?.dataset.tab ?? null;`).then((r) => r.value);
  assert.equal(await waitFor(tab, { what: 'the settings dialog' }), 'printing');
  assert.equal(await dialogText(), null);
  await app.keys('escape');
  await waitFor(() => tab().then((value) => value === null), { what: 'the settings dialog to close' });
});

test('a missing output folder shows the host’s error and leaves no file', async () => {
  rmSync(out, { recursive: true, force: true });
  const row = await rowPoint('Buy milk');
  await app.pointer([{ move: row }, { down: 0 }, { up: 0 }]);
  await waitFor(() => rowStates().then((s) => s['Buy milk'] === 'selected'), { what: 'Buy milk selected' });
  await app.keys('ctrl+p');
  await waitFor(enabledPrintLabel, { what: 'the Print button enabled' });
  await app.keys('enter');
  await waitFor(() => dialogText().then((text) => text?.includes('Print Failed')), { timeout: 30000, what: 'the error view' });
  const message = await app.run(`return document.querySelector('.print-error__message').textContent;`);
  assert.match(message.value, /^File saving failed: .*No such file or directory/);
  assert.ok(!existsSync(out), 'nothing created in place of the folder');
  await app.screenshot('print-failed');
  assert.deepEqual(finishedInFile(), TASKS.map(() => false), 'a failed print marks nothing');
  await app.keys('escape');
  await waitFor(() => dialogText().then((text) => text === null), { what: 'the dialog to close' });
});
