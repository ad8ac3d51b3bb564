// The printing tab of the settings through the real program: each kind of
// setting changed with real input redraws the live preview (screenshots before
// and after), lands in configuration.json, and a PDF print uses it; values the
// schema refuses are not written.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, steady, OUTPUT } from './harness.mjs';

let display;
let home;
let app;
let answers;
let out;

const TASK = 'Buy milk';
const idOf = (name) => name.toLowerCase().replace(/\W/g, '').padEnd(24, '0');
const row = (text, position) => ({
  id: idOf(text),
  parent_id: 'root',
  position,
  text,
  finished: false,
  finishedAt: null,
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
});

async function page(body, ...args) {
  const reply = await app.run(body, ...args);
  assert.ok(reply.ok, reply.error);
  return reply.value;
}

const printing = () => JSON.parse(readFileSync(home.settingsFile, 'utf8')).printing?.value;
const setAnswers = (list) => writeFileSync(answers, JSON.stringify(list));

/** A click on the first element of the selector whose text contains the given text, in view and standing still. */
async function clickOn(selector, text = '') {
  const at = await steady(
    () =>
      page(
        `const e = [...document.querySelectorAll(a[0])].find((x) => x.textContent.includes(a[1]));
         if (!e) return null;
         e.scrollIntoView({ block: 'nearest' });
         const r = e.getBoundingClientRect();
         return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
        selector,
        text,
      ),
    { what: `${selector} "${text}"` },
  );
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

const control = (path) => `.print-settings [data-setting="${path}"]`;

/** Picks an option of the select of a setting; answers the option labels the list offered. */
async function pick(path, option) {
  await clickOn(`${control(path)} [role=combobox]`);
  const offered = await waitFor(
    // The open list's: a focused select keeps its entries in the page, hidden.
    () => page(`const o = [...document.querySelectorAll('[role=option] .kit-select-item__label')].filter((e) => e.getClientRects().length > 0).map((e) => e.textContent);
      return o.length ? o : null;`),
    { what: `the options of ${path}` },
  );
  await clickOn('[role=option]', option);
  await waitFor(
    () => page(`const t = document.querySelector(a[0] + ' [role=combobox]');
      return t.getAttribute('aria-expanded') !== 'true' && t.textContent === a[1];`, control(path), option),
    { what: `${option} chosen` },
  );
  return offered;
}

/** Types a whole new text into the number field of a setting, leaving the field focused. */
async function typeNumber(path, text) {
  await clickOn(`${control(path)} input`);
  await app.focused(`${control(path)} input`);
  await app.keys('ctrl+a', 'backspace', text);
}

const fieldValue = (path) => page(`return document.querySelector(a[0] + ' input').value;`, control(path));
const refusal = (path) => page(`return document.querySelector(a[0])?.parentElement.querySelector('.kit-error')?.textContent ?? null;`, control(path));

/** How often the preview canvas has been drawn, and a hash of its pixels. */
const preview = () =>
  page(`const c = document.querySelector('.ticket-preview__canvas');
    if (!c || !c.dataset.drawn) return null;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let h = 2166136261;
    for (let i = 0; i < d.length; i += 4) h = Math.imul(h ^ d[i], 16777619) >>> 0;
    return { drawn: Number(c.dataset.drawn), hash: h, width: c.width, height: c.height };`);

/** Waits for a picture newer than `before`, and answers it. */
const redrawn = (before) =>
  waitFor(() => preview().then((p) => p && p.drawn > (before?.drawn ?? 0) && p), { what: 'the preview redrawn' });

async function openPrintingTab() {
  await app.keys('ctrl+,');
  await waitFor(() => page(`return !!document.querySelector('.settings-dialog');`), { what: 'the settings dialog' });
  await clickOn('.settings-dialog [role=tab]', 'Printing');
  await waitFor(() => page(`return !!document.querySelector('.print-settings');`), { what: 'the printing tab' });
}

async function closeSettings() {
  await app.keys('escape');
  await waitFor(() => page(`return !document.querySelector('.settings-dialog');`), { what: 'the settings dialog closed' });
}

/** Panels below the mode, top to bottom. */
const panels = () => page(`return [...document.querySelectorAll('.print-settings [data-panel]')].map((p) => p.dataset.panel);`);

/** A change of a setting made by `act`: the preview before and after it, both captured on screen. */
async function previewChange(name, path, act) {
  await page(`document.querySelector(a[0]).scrollIntoView({ block: 'center' }); return true;`, control(path));
  const before = await waitFor(preview, { what: 'a preview' });
  await app.screenshot(`print-settings-${name}-before`);
  await act();
  const after = await redrawn(before);
  await app.screenshot(`print-settings-${name}-after`);
  assert.notEqual(after.hash, before.hash, `${name}: the preview's pixels change`);
  return { before, after };
}

function tool(name, args) {
  const r = spawnSync(name, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(r.status, 0, `${name} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

/** The size of the inked area (grey below 128) of a binary PPM page. */
function pageInk(ppm) {
  const [header, w, h] = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 20).toString('latin1'));
  const [width, height] = [Number(w), Number(h)];
  const rgb = ppm.subarray(header.length);
  let box = null;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (rgb[(y * width + x) * 3] >= 128) continue;
      box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
    }
  }
  return [box[2] - box[0] + 1, box[3] - box[1] + 1];
}

const pdfs = (folder) => (existsSync(folder) ? readdirSync(folder).filter((f) => f.endsWith('.pdf')) : []);
const dialogText = () => page(`return document.querySelector('.print-dialog')?.textContent ?? null;`);

/** Prints the selected task with Ctrl+P and Enter; waits for the dialog to close or fail. */
async function printTask() {
  await app.keys('ctrl+p');
  await waitFor(
    () => page(`const b = document.querySelector('.print-dialog .print-button'); return !!b && !b.disabled;`),
    { timeout: 30000, what: 'the Print button enabled' },
  );
  await app.keys('enter');
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  answers = home.file('dialog-answers.json');
  setAnswers([]);
  home.env.QUORVANE_TEST_DIALOG_ANSWERS = answers;
  out = home.file('exports');
  mkdirSync(out, { recursive: true });
  const doc = home.write('docs/tasks.qvn', JSON.stringify([row(TASK, 'a0')]));
  home.write(
    'data/com.quorvane/configuration.json',
    JSON.stringify({ printing: { value: { mode: 'files', files: { outputDirectory: out, openAfterExport: false } } } }),
  );
  app = await launch(home, { args: [doc] });
  await waitFor(
    () => page(`return [...document.querySelectorAll('.item-container')].some((r) => r.dataset.state === 'selected');`),
    { what: 'the document with its task selected' },
  );
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the mode list; MQTT image settings: a padding step redraws the preview and is stored, a resolution out of range is not', async () => {
  await openPrintingTab();
  const offered = await pick('mode', 'MQTT');
  assert.deepEqual(offered, ['Receipt Printer (USB)', 'Receipt Printer (Bluetooth)', 'Receipt Printer (Linux Alternative)', 'MQTT', 'PDF']);
  await waitFor(() => printing().mode === 'mqtt', { what: 'the mode in configuration.json' });
  await waitFor(() => panels().then((p) => p.includes('image')), { what: 'the image settings' });

  await previewChange('padding', 'mqtt.image.paddingLeftMm', async () => {
    await clickOn(`${control('mqtt.image.paddingLeftMm')} .kit-number-field__button`, '+');
  });
  await waitFor(() => printing().mqtt.image?.paddingLeftMm === 4.5, { what: 'paddingLeftMm 4.5 in configuration.json' });

  const stored = readFileSync(home.settingsFile, 'utf8');
  await typeNumber('mqtt.image.dpi', '601');
  await waitFor(() => refusal('mqtt.image.dpi').then((text) => text === 'Invalid value for printing: Expected number to be less or equal to 600'),
    { what: 'the refusal of 601 dpi' });
  // Leaving the field builds it again from the stored value.
  await clickOn('.print-settings__note');
  await waitFor(() => fieldValue('mqtt.image.dpi').then((value) => value === '203'), { what: 'the stored resolution shown again' });
  assert.equal(readFileSync(home.settingsFile, 'utf8'), stored, 'nothing written for refused values');
  await app.screenshot('print-settings-refused-dpi');

  await pick('mode', 'PDF');
  await waitFor(() => printing().mode === 'files', { what: 'the PDF mode stored' });
  await closeSettings();
});

test('PDF panel: the title size, page format, grid and folder reach the preview, configuration.json and the printed PDF', async () => {
  const chosen = home.file('chosen');
  mkdirSync(chosen);
  setAnswers([chosen]);
  await openPrintingTab();
  await waitFor(() => panels().then((p) => p.includes('files')), { what: 'the PDF panel' });

  const fonts = 'files.image.fonts';
  const { before, after } = await previewChange('title', `${fonts}.titleSize`, () => typeNumber(`${fonts}.titleSize`, '30'));
  assert.ok(after.height > before.height, 'a larger title makes a taller ticket');
  await waitFor(() => printing().files.image?.fonts?.titleSize === 30, { what: 'titleSize 30 in configuration.json' });
  // A value refused on the way (the "3" typed first) is not what is stored.
  assert.equal(await refusal(`${fonts}.titleSize`), null);

  await pick('files.pageFormat', 'Letter');
  await pick('files.tasksPerPage', '2 x 2');
  await clickOn('.print-settings button', 'Choose…');
  await waitFor(() => page(`return document.querySelector('[title="Output directory"]').value;`).then((v) => v === chosen), { what: 'the chosen folder shown' });
  await waitFor(() => {
    const files = printing().files;
    return files.pageFormat === 'Letter' && files.tasksPerPage === '2x2' && files.outputDirectory === chosen;
  }, { what: 'the page settings and the folder in configuration.json' });
  await closeSettings();

  await printTask();
  const name = await waitFor(() => pdfs(chosen)[0], { timeout: 30000, what: 'the PDF in the chosen folder' });
  const file = join(chosen, name);
  const info = tool('pdfinfo', [file]);
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  assert.deepEqual([Math.round((w * 25.4) / 72), Math.round((h * 25.4) / 72)], [216, 279], 'Letter');

  // The page shows the renderer's ticket at the stored settings: its inked area has the
  // ticket's size, which the default title size would not give.
  const stored = printing().files.image;
  const ticketInk = (image) =>
    page(`const t = await window.__QUORVANE_TEST__.print.renderTicketImage({ title: a[0], breadcrumb: [], checklist: [] }, a[1]);
      let box = null;
      for (let y = 0; y < t.height; y++) for (let x = 0; x < t.width; x++) {
        if (t.data[(y * t.width + x) * 4] >= 128) continue;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
      }
      return [box[2] - box[0] + 1, box[3] - box[1] + 1];`, TASK, image);
  const expected = await ticketInk(stored);
  const usual = await ticketInk({ ...stored, fonts: { ...stored.fonts, titleSize: 18 } });
  const pixels = (pt) => Math.round((Number(pt) / 72) * stored.dpi);
  const shown = pageInk(spawnSync('pdftoppm', ['-scale-to-x', String(pixels(w)), '-scale-to-y', String(pixels(h)), file], { maxBuffer: 1 << 28 }).stdout);
  const near = (a, b) => Math.abs(a[0] - b[0]) <= 2 && Math.abs(a[1] - b[1]) <= 2;
  assert.ok(near(shown, expected), `the page's ink ${shown} is the ticket's ${expected}`);
  assert.ok(!near(shown, usual), `and not the ${usual} of the default title size`);
  mkdirSync(OUTPUT, { recursive: true });
  tool('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', file, join(OUTPUT, 'print-settings-pdf-page')]);
});

test('a cancelled chooser changes nothing; a folder that does not exist is stored, and printing there fails with the host’s text', async () => {
  const missing = home.file('no-such-folder');
  const folderBefore = printing().files.outputDirectory;
  setAnswers([null, missing]);
  await openPrintingTab();
  const stored = readFileSync(home.settingsFile, 'utf8');
  await clickOn('.print-settings button', 'Choose…');
  await waitFor(() => JSON.parse(readFileSync(answers, 'utf8')).length === 1, { what: 'the chooser answered' });
  await app.settled();
  assert.equal(await page(`return document.querySelector('[title="Output directory"]').value;`), folderBefore);
  assert.equal(readFileSync(home.settingsFile, 'utf8'), stored);

  await clickOn('.print-settings button', 'Choose…');
  await waitFor(() => printing().files.outputDirectory === missing, { what: 'the missing folder stored' });
  await closeSettings();
  await printTask();
  await waitFor(() => dialogText().then((text) => text?.includes('Print Failed')), { timeout: 30000, what: 'the error view' });
  const message = await page(`return document.querySelector('.print-error__message').textContent;`);
  assert.match(message, /^File saving failed: .*No such file or directory/);
  assert.ok(!existsSync(missing), 'no folder made in its place');
  await app.keys('escape');
  await waitFor(() => dialogText().then((text) => text === null), { what: 'the print dialog closed' });
});

test('receipt printer, direct printing: "Large (3)" stores the number 3', async () => {
  await openPrintingTab();
  await pick('mode', 'Receipt Printer (USB)');
  await waitFor(() => panels().then((p) => p.includes('direct-receipt')), { what: 'the direct font sizes' });
  const offered = await pick('receipt.direct.fonts.breadcrumbSize', 'Large (3)');
  assert.deepEqual(offered, ['Small (1)', 'Medium (2)', 'Large (3)']);
  await waitFor(() => printing().receipt.direct?.fonts?.breadcrumbSize === 3, { what: 'the number 3 in configuration.json' });
  await app.screenshot('print-settings-receipt-direct');
  await pick('mode', 'PDF');
  await closeSettings();
});
