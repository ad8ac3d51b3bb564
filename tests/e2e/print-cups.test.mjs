// Printing to system printers through the real program and its print dialog,
// against a private CUPS scheduler whose capture backend keeps every job: the
// receipt commands byte for byte as the encoder makes them, the PNG tickets
// with their paper, the refusals that send nothing, and the printer lists of
// the settings panels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, OUTPUT } from './harness.mjs';
import { startPrivateCups } from '../cups/private-cupsd.mjs';

let display;
let home;
let app;
let cups;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

function item(text, position, parent = null, finished = false) {
  return {
    id: idOf(text),
    parent_id: parent === null ? 'root' : idOf(parent),
    position,
    text,
    finished,
    finishedAt: finished ? '2026-01-02T00:00:00.000Z' : null,
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
  };
}

const DOCUMENT = [
  item('Home', 'a0'),
  item('Pay rent', 'a1'),
  item('Old task', 'a2', null, true),
  item('Water plants', 'a0', 'Home'),
  item('Project', 'a1', 'Home'),
  item('Call mum', 'a0', 'Project'),
  item('Buy milk', 'a1', 'Project'),
  item('eggs', 'a0', 'Buy milk'),
  item('bread', 'a1', 'Buy milk'),
];

// What "Folder or individual task (recursive)" makes of Home and Pay rent.
const TICKETS = [
  { id: idOf('Home'), title: 'Home', checklist: ['Water plants'], breadcrumb: [] },
  { id: idOf('Project'), title: 'Project', checklist: ['Call mum'], breadcrumb: ['Home'] },
  { id: idOf('Buy milk'), title: 'Buy milk', checklist: ['eggs', 'bread'], breadcrumb: ['Home', 'Project'] },
  { id: idOf('Pay rent'), title: 'Pay rent', checklist: [], breadcrumb: [] },
];

const MODEL = 'epson-tm-t88vi';
const SIZES = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
const IMAGE = {
  dpi: 203,
  widthMm: 58,
  paddingLeftMm: 4,
  paddingRightMm: 4,
  paddingTopMm: 2,
  paddingBottomMm: 2,
  fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
};
const ADVANCED_OFF = { enabled: false, language: 'esc-pos', columns: 48, feedBeforeCut: 4, newline: '\\n', imageMode: 'column' };

const dialogText = () => app.run(`return document.querySelector('.print-dialog')?.textContent ?? null;`).then((r) => r.value);
const enabledPrintLabel = () =>
  app.run(`const b = document.querySelector('.print-dialog .print-button'); return b && !b.disabled ? b.textContent : null;`).then((r) => r.value);

const selectedRows = () =>
  app.run(`return [...document.querySelectorAll('.item-container[data-state=selected] .editor')].map((e) => e.textContent).join();`).then((r) => r.value);

/** Lays partial records over printing blocks in the page's settings store: [[writer, record], ...]. */
async function configure(...changes) {
  const reply = await app.run(
    `const c = window.__QUORVANE_TEST__.store.configuration;
     for (const [writer, record] of a[0]) if (writer === 'mode') c.setPrintingMode(record); else c[writer](record);
     return null;`,
    changes,
  );
  assert.equal(reply.ok, true, reply.error);
}

async function inPage(body, ...args) {
  const reply = await app.run(body, ...args);
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

/** The receipt commands the encoder makes of the tickets, in the page. */
const directBytes = (advanced) =>
  inPage(
    `const p = window.__QUORVANE_TEST__.print;
     return Array.from(p.encodeDirectTickets(a[0], p.receiptEncoderOptions(a[1], a[2]), a[3]));`,
    TICKETS, MODEL, advanced, SIZES,
  );

/** The tickets as the renderer draws them for a sender, as base64 RGBA with their sizes. */
const renderedTickets = (config) =>
  inPage(
    `const p = window.__QUORVANE_TEST__.print;
     const images = await new p.SingleImageService(a[1], p.canvasSurfaces).convertToImages(a[0]);
     return images.map((t) => {
       let text = '';
       for (let i = 0; i < t.data.length; i += 0x8000) text += String.fromCharCode(...t.data.subarray(i, i + 0x8000));
       return { width: t.width, height: t.height, heightMm: t.heightMm, data: btoa(text) };
     });`,
    TICKETS, config,
  );

/** Selects Home and Pay rent, prints them from the dialog, and waits for the dialog to close or to fail. */
async function printSelection() {
  await app.keys('home', 'shift+down');
  await waitFor(() => selectedRows().then((rows) => rows === 'Home,Pay rent'), { what: 'Home and Pay rent selected' });
  await app.keys('ctrl+p');
  assert.equal(await waitFor(enabledPrintLabel, { what: 'the Print button enabled' }), 'Print (4 items)');
  await app.keys('enter');
  const outcome = await waitFor(
    () => dialogText().then((text) => (text === null ? { done: true } : text.includes('Print Failed') ? { done: false } : null)),
    { timeout: 60000, what: 'the print to end' },
  );
  if (outcome.done) return null;
  const message = await inPage(`return document.querySelector('.print-error__message').textContent;`);
  await app.keys('escape');
  await waitFor(() => dialogText().then((text) => text === null), { what: 'the dialog to close' });
  return message;
}

/** The jobs the backend received since `count` jobs were known. */
async function newJobs(count, expected) {
  const jobs = [];
  for (let n = count + 1; n <= count + expected; n++) jobs.push(await cups.job(n));
  await waitFor(() => cups.jobs().length === count + expected, { what: `${expected} jobs` });
  return jobs;
}

const has = (buffer, bytes) => buffer.indexOf(Buffer.from(bytes)) !== -1;
const occurrences = (buffer, bytes) => {
  let n = 0;
  for (let at = buffer.indexOf(Buffer.from(bytes)); at !== -1; at = buffer.indexOf(Buffer.from(bytes), at + 1)) n++;
  return n;
};

/** A PNG file's size and RGBA pixels, decoded by ImageMagick. */
function decodePng(file) {
  const size = spawnSync('identify', ['-format', '%w %h', `png:${file}`], { encoding: 'utf8' });
  assert.equal(size.status, 0, size.stderr);
  const [width, height] = size.stdout.split(' ').map(Number);
  const pixels = spawnSync('convert', [`png:${file}`, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 28 });
  assert.equal(pixels.status, 0, String(pixels.stderr));
  return { width, height, data: pixels.stdout };
}

before(async () => {
  cups = startPrivateCups();
  display = await startDisplay();
  home = makeHome(display.display);
  home.env.CUPS_SERVER = cups.env.CUPS_SERVER;
  const doc = home.write('docs/cups.qvn', JSON.stringify(DOCUMENT));
  home.write(
    'data/com.quorvane/configuration.json',
    JSON.stringify({
      printOption: { value: 'folder_or_task_recursive' },
      printBreadcrumb: { value: true },
      printing: {
        value: {
          mode: 'receipt_printer',
          receipt: { printerId: 'Receipt Raw', model: MODEL, printType: 'direct', direct: { fonts: SIZES }, image: IMAGE, advanced: ADVANCED_OFF },
          lp: { printerId: 'Capture', image: IMAGE },
        },
      },
    }),
  );
  app = await launch(home, { args: [doc] });
  await waitFor(() => selectedRows().then((rows) => rows === 'Home'), { what: 'the document with its first row selected' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
  cups?.stop();
});

test('receipt direct printing sends the encoder’s bytes for the selection as one raw job', async () => {
  const cases = [
    ['the model’s own settings', ADVANCED_OFF, [0x0a, 0x0d], 4],
    ['advanced: CR LF and no feed before the cut', { ...ADVANCED_OFF, enabled: true, newline: '\\r\\n', feedBeforeCut: 0 }, [0x0d, 0x0a], 0],
  ];
  for (const [name, advanced, lineEnd, feed] of cases) {
    await configure(['updatePrintingReceiptAdvanced', advanced]);
    const count = cups.jobs().length;
    assert.equal(await printSelection(), null, name);
    const [job] = await newJobs(count, 1);
    assert.deepEqual([...job.data], await directBytes(advanced), name);
    // What the bytes must say, independently of the encoder.
    assert.ok(job.data.subarray(0, 7).equals(Buffer.from([0x1b, 0x40, 0x1c, 0x2e, 0x1b, 0x4d, 0x00])), name);
    for (const text of ['Home >', 'Project >']) assert.ok(has(job.data, [...Buffer.from(text), ...lineEnd]), `${name}: ${text}`);
    // A checklist line at double size, back to normal size before its line end.
    for (const text of ['[ ] eggs', '[ ] bread']) assert.ok(has(job.data, [0x1d, 0x21, 0x11, 0x1b, 0x74, 0x00, ...Buffer.from(text), 0x1d, 0x21, 0x00, ...lineEnd]), `${name}: ${text}`);
    assert.equal(occurrences(job.data, [0x1d, 0x56, 0x00]), 4, `${name}: a cut per ticket`);
    assert.ok(has(job.data, [...Array(feed + 1).fill(lineEnd).flat(), 0x1d, 0x56, 0x00]), `${name}: ${feed} lines fed before the cut`);
    // A raw job: none of our options, and the job file's own name as its title.
    assert.match(job.meta.title, /^\/.+/, name);
    assert.doesNotMatch(job.meta.options, /media=|fit-to-page|orientation-requested/, name);
  }
  await configure(['updatePrintingReceiptAdvanced', ADVANCED_OFF]);
});

test('receipt image printing sends one stream with a bit image and a cut per ticket', async () => {
  await configure(['updatePrintingReceipt', { printType: 'image' }]);
  const count = cups.jobs().length;
  assert.equal(await printSelection(), null);
  const [job] = await newJobs(count, 1);
  const tickets = await renderedTickets({ ...IMAGE, forceBinaryColors: true, enforceMultipleOf8: true });
  assert.deepEqual(tickets.map((t) => [t.width % 8, t.height % 8]), tickets.map(() => [0, 0]));
  const expected = await inPage(
    `const p = window.__QUORVANE_TEST__.print;
     const images = a[0].map((t) => ({ width: t.width, height: t.height, data: Uint8ClampedArray.from(atob(t.data), (c) => c.charCodeAt(0)) }));
     return Array.from(p.encodeImageTickets(images, p.receiptEncoderOptions(a[1], a[2])));`,
    tickets, MODEL, ADVANCED_OFF,
  );
  assert.deepEqual([...job.data], expected);
  // Column bit images (ESC *, 24 dots) and a cut after each ticket.
  assert.equal(occurrences(job.data, [0x1d, 0x56, 0x00]), TICKETS.length);
  assert.ok(occurrences(job.data, [0x1b, 0x2a, 0x21]) >= TICKETS.length);
  await configure(['updatePrintingReceipt', { printType: 'direct' }]);
});

test('the CUPS image mode sends each ticket as its own PNG job on paper of its size', async () => {
  await configure(['mode', 'lp_printer']);
  const count = cups.jobs().length;
  assert.equal(await printSelection(), null);
  const jobs = await newJobs(count, TICKETS.length);
  const tickets = await renderedTickets({ ...IMAGE, forceBinaryColors: true, enforceMultipleOf8: true, preventTrim: true });
  mkdirSync(OUTPUT, { recursive: true });
  for (const [n, job] of jobs.entries()) {
    const ticket = tickets[n];
    assert.equal(job.meta.title, 'Quorvane Print');
    const options = job.meta.options.split(' ');
    for (const option of [`media=Custom.58x${Math.ceil(ticket.heightMm)}mm`, 'orientation-requested=3', 'fit-to-page']) {
      assert.ok(options.includes(option) || options.includes(`${option}=true`), `${option} in ${job.meta.options}`);
    }
    const file = join(OUTPUT, `cups-ticket-${n}.png`);
    writeFileSync(file, job.data);
    const png = decodePng(file);
    assert.deepEqual([png.width, png.height], [ticket.width, ticket.height], `ticket ${n}`);
    assert.ok(png.data.equals(Buffer.from(ticket.data, 'base64')), `ticket ${n}: the PNG holds the renderer’s pixels`);
    const lastRow = png.data.subarray((png.height - 1) * png.width * 4);
    assert.ok(lastRow.every((v, i) => i % 4 === 3 || v === 0), `ticket ${n}: the last row is black`);
  }
  await configure(['mode', 'receipt_printer']);
});

test('a refused print shows its reason, and no job reaches CUPS', async () => {
  const count = cups.jobs().length;
  const cases = [
    [
      [['updatePrintingReceiptAdvanced', { ...ADVANCED_OFF, enabled: true, columns: 50 }]],
      'Direct printing failed: The width of the paper must me either 32, 35, 42, 44 or 48 columns',
    ],
    [
      [['updatePrintingReceipt', { printerId: 'Gone / away' }]],
      `Direct printing failed: Printer 'Gone / away' not found. Available printers: ["Receipt Raw", "Paused One"]`,
    ],
    [
      [['updatePrintingReceipt', { printerId: 'x'.repeat(10000) }]],
      `Direct printing failed: Printer '${'x'.repeat(10000)}' not found. Available printers: ["Receipt Raw", "Paused One"]`,
    ],
    [
      [['mode', 'lp_printer'], ['updatePrintingLpImage', { widthMm: 500 }]],
      'LP image printing failed: Invalid value for printing.lp.image.widthMm: Expected number to be less or equal to 200',
    ],
  ];
  for (const [changes, message] of cases) {
    await configure(...changes);
    assert.equal(await printSelection(), message);
    await configure(
      ['mode', 'receipt_printer'],
      ['updatePrintingReceipt', { printerId: 'Receipt Raw' }],
      ['updatePrintingReceiptAdvanced', ADVANCED_OFF],
      ['updatePrintingLpImage', { widthMm: 58 }],
    );
  }
  assert.equal(cups.jobs().length, count);
});

/** The option labels of the settings' Printer select, closing it again. */
async function printerOptions(settingPath) {
  const trigger = await waitFor(
    () => inPage(`const t = document.querySelector('[data-setting="' + a[0] + '"] [role=combobox]');
      if (!t) return null; const r = t.getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`, settingPath),
    { what: 'the Printer select' },
  );
  await app.pointer([{ move: trigger }, { pause: 50 }, { down: 0 }, { up: 0 }]);
  const labels = await waitFor(
    () => inPage(`const o = [...document.querySelectorAll('[role=option] .kit-select-item__label')].map((e) => e.textContent); return o.length ? o : null;`),
    { what: 'the printer list' },
  );
  await app.keys('escape');
  await waitFor(
    () => inPage(`return document.querySelector('[data-setting="' + a[0] + '"] [role=combobox]')?.getAttribute('aria-expanded') !== 'true';`, settingPath),
    { what: 'the list to close' },
  );
  return labels;
}
test('the settings panels of both modes list the scheduler’s printers in its order', async () => {
  for (const [mode, path] of [['receipt_printer', 'receipt.printerId'], ['lp_printer', 'lp.printerId']]) {
    await configure(['mode', mode]);
    await app.keys('ctrl+p');
    await waitFor(() => dialogText().then((text) => text !== null), { what: 'the print dialog' });
    const cog = await inPage(`const r = document.querySelector('.print-dialog [data-icon=cog]').getBoundingClientRect();
      return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
    await app.pointer([{ move: cog }, { pause: 50 }, { down: 0 }, { up: 0 }]);
    assert.deepEqual(await printerOptions(path), ['Receipt Raw', 'Paused One'], mode);
    await app.screenshot(`cups-panel-${mode}`);
    await app.keys('escape');
    await waitFor(() => inPage(`return document.querySelector('.settings-dialog__panel') === null;`), { what: 'the settings to close' });
  }
  await configure(['mode', 'receipt_printer']);
});
