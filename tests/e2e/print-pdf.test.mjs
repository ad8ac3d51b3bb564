// The PDF export through the real program: the file, its pages and their
// size, each page matching the renderer's own tickets, opening it, and the
// folders it cannot be written to.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, OUTPUT } from './harness.mjs';

let display;
let home;
let app;
let opened;

const image = { dpi: 203, widthMm: 58, paddingLeftMm: 1.5, paddingRightMm: 1.5, paddingTopMm: 2, paddingBottomMm: 2, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } };
const files = (outputDirectory, change = {}) => ({ outputDirectory, openAfterExport: false, pageFormat: 'A4', tasksPerPage: '2x4', image, ...change });
const tickets = (n) => Array.from({ length: n }, (_, i) => ({
  id: `t${i}`,
  title: `Ticket ${i} for the printer`,
  breadcrumb: i % 2 ? ['Home', 'Errands'] : [],
  checklist: Array.from({ length: i % 4 }, (_, k) => `Step ${k + 1} of ticket ${i}`),
}));
const NAME = 'quorvane-2025-03-07-09-05-02.pdf';

/** Runs an export in the page at a fixed clock; answers null or the error's message. */
async function exportPdf(settings, items) {
  const reply = await app.run(
    `const { PdfExportService } = window.__QUORVANE_TEST__.print;
     const original = console.error;
     console.error = () => {};
     try {
       await new PdfExportService(a[0], { now: () => new Date(2025, 2, 7, 9, 5, 2) }).print(a[1]);
       return null;
     } catch (error) { return error.message; } finally { console.error = original; }`,
    settings, items);
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

function tool(name, args) {
  const r = spawnSync(name, args, { encoding: name === 'pdftoppm' ? 'buffer' : 'utf8', maxBuffer: 1 << 28 });
  assert.equal(r.status, 0, `${name} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

function pdfInfo(path) {
  const text = tool('pdfinfo', [path]);
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(text);
  const mm = (pt) => Math.round((Number(pt) * 25.4) / 72 * 10) / 10;
  return { pages: Number(/Pages:\s+(\d+)/.exec(text)[1]), widthMm: mm(w), heightMm: mm(h) };
}

/** One page rendered by poppler at the page's pixel size: {width, height, rgb}. */
function pageRaster(path, page, width, height) {
  return parsePpm(tool('pdftoppm', ['-f', String(page), '-l', String(page), '-scale-to-x', String(width), '-scale-to-y', String(height), path]));
}

/** The renderer's own ticket: its pixels, and its PNG written beside the test output. */
async function rendered(item, name) {
  const reply = await app.run(
    `const ticket = await window.__QUORVANE_TEST__.print.renderTicketImage(a[0], a[1]);
     const canvas = document.createElement('canvas');
     canvas.width = ticket.width; canvas.height = ticket.height;
     canvas.getContext('2d').putImageData(new ImageData(ticket.data, ticket.width, ticket.height), 0, 0);
     let text = '';
     for (let i = 0; i < ticket.data.length; i += 0x8000) text += String.fromCharCode(...ticket.data.subarray(i, i + 0x8000));
     return { width: ticket.width, height: ticket.height, data: btoa(text), png: canvas.toDataURL('image/png').split(',')[1] };`,
    item, image);
  mkdirSync(OUTPUT, { recursive: true });
  writeFileSync(join(OUTPUT, `pdf-ticket-${name}.png`), Buffer.from(reply.value.png, 'base64'));
  return { ...reply.value, data: Buffer.from(reply.value.data, 'base64') };
}

/** A PPM file's size and RGB bytes. */
function parsePpm(ppm) {
  const header = ppm.subarray(0, 20).toString('latin1');
  const [whole, w, h] = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(header);
  return { width: Number(w), height: Number(h), rgb: ppm.subarray(whole.length) };
}

/** The JPEG image that a page carries, decoded as it is stored (no resampling). */
function pageImage(path, page) {
  const root = join(home.root, `image-${page}`);
  tool('pdfimages', ['-j', '-f', String(page), '-l', String(page), path, root]);
  const ppm = spawnSync('convert', [`${root}-000.jpg`, 'ppm:-'], { maxBuffer: 1 << 28 });
  assert.equal(ppm.status, 0, String(ppm.stderr));
  return parsePpm(ppm.stdout);
}

/** The smallest difference with the ticket moved at most one pixel either way, and that move. */
function nearest(page, ticket, left, top) {
  let best = null;
  for (const dy of [-1, 0, 1]) {
    for (const dx of [-1, 0, 1]) {
      const d = difference(page, ticket, left + dx, top + dy);
      if (!best || d.mean < best.mean) best = { ...d, dx, dy };
    }
  }
  return best;
}

/** Share of the ticket's pixels whose grey level differs by more than 64 on the page, and the mean difference. */
function difference(page, ticket, left, top) {
  let far = 0;
  let sum = 0;
  for (let y = 0; y < ticket.height; y++) {
    for (let x = 0; x < ticket.width; x++) {
      const t = ticket.data[(y * ticket.width + x) * 4];
      const p = page.rgb[((top + y) * page.width + left + x) * 3];
      const d = Math.abs(t - p);
      sum += d;
      if (d > 64) far++;
    }
  }
  const n = ticket.width * ticket.height;
  return { far: far / n, mean: sum / n };
}

const folder = (name) => {
  const path = home.file('exports', name);
  mkdirSync(path, { recursive: true });
  return path;
};
const listing = (path) => readdirSync(path).sort();

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  delete home.env.DBUS_SESSION_BUS_ADDRESS;
  // A desktop entry standing in for the PDF viewer: it writes each path it is given to a file.
  opened = home.file('opened.txt');
  const viewer = home.write('bin/fake-viewer', `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(viewer, 0o755);
  home.write('data/applications/fake-viewer.desktop', `[Desktop Entry]\nType=Application\nName=Fake viewer\nExec=${viewer} %f\nMimeType=application/pdf;\n`);
  home.write('config/mimeapps.list', '[Default Applications]\napplication/pdf=fake-viewer.desktop\n');
  app = await launch(home);
  await waitFor(() => app.run('return !!window.__QUORVANE_TEST__?.print;').then((r) => r.ok && r.value), { what: 'printing hooks' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('nine tickets make two A4 pages whose tickets are the renderer\'s own, and the file is opened', async () => {
  const out = folder('nine');
  writeFileSync(join(out, `${NAME}.tmp`), 'left over');
  const items = tickets(9);
  assert.equal(await exportPdf(files(out, { openAfterExport: true }), items), null);
  assert.deepEqual(listing(out), [NAME]);
  const pdf = join(out, NAME);
  assert.deepEqual(pdfInfo(pdf), { pages: 2, widthMm: 210, heightMm: 297 });
  const images = tool('pdfimages', ['-list', pdf]).trim().split('\n').slice(2).map((line) => line.trim().split(/\s+/));
  assert.deepEqual(images.map((c) => [c[3], c[4], c[2] === 'image' && c[8]]), [['1678', '2374', 'jpeg'], ['1678', '2374', 'jpeg']]);
  assert.match(readFileSync(pdf, 'latin1'), /\/ViewerPreferences << \/PrintArea \/CropBox \/PickTrayByPDFSize true >>/);
  await waitFor(() => existsSync(opened) && readFileSync(opened, 'utf8').trim() === pdf, { what: 'the viewer to open the PDF' });

  // Cells of 727 × 505 pixels from 80, 80, 64 apart; each ticket centred in its own.
  const cell = (n) => ({ x: 80 + (n % 2) * (727 + 64), y: 80 + Math.floor(n / 2) * (505 + 64) });
  // The page's JPEG holds each ticket at its place, as drawn (JPEG at quality 0.95 aside);
  // poppler's rendering of the page shows it within a pixel.
  const pages = [1, 2].map((page) => ({ stored: pageImage(pdf, page), shown: pageRaster(pdf, page, 1678, 2374) }));
  mkdirSync(OUTPUT, { recursive: true });
  spawnSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '50', '-png', pdf, join(OUTPUT, 'pdf-page')]);
  for (const n of [0, 3, 7, 8]) {
    const ticket = await rendered(items[n], n);
    const { x, y } = cell(n % 8);
    const left = x + Math.floor((727 - ticket.width) / 2);
    const top = y + Math.floor((505 - ticket.height) / 2);
    const page = pages[Math.floor(n / 8)];
    const stored = difference(page.stored, ticket, left, top);
    assert.ok(stored.far < 0.005 && stored.mean < 2, `ticket ${n} as stored: ${JSON.stringify(stored)}`);
    const shown = nearest(page.shown, ticket, left, top);
    assert.ok(shown.far < 0.02 && shown.mean < 4, `ticket ${n} as shown: ${JSON.stringify(shown)}`);
  }
  const second = pages[1].shown;
  const white = { width: 600, height: 400, data: Buffer.alloc(600 * 400 * 4, 255) };
  assert.ok(difference(second, white, 80 + 727 + 64, 80).mean < 1, 'the rest of the last page is white');
});

test('each page format and grid gives its page size and count', async () => {
  for (const [pageFormat, tasksPerPage, count, pages, widthMm, heightMm] of [
    ['Letter', '2x2', 5, 2, 216, 279],
    ['Legal', '2x8', 17, 2, 216, 356],
    ['A4', '2x2', 4, 1, 210, 297],
  ]) {
    const out = folder(`${pageFormat}-${tasksPerPage}`);
    assert.equal(await exportPdf(files(out, { pageFormat, tasksPerPage }), tickets(count)), null);
    assert.deepEqual(pdfInfo(join(out, NAME)), { pages, widthMm, heightMm });
  }
});

test('nothing to print writes nothing', async () => {
  const out = folder('empty');
  assert.equal(await exportPdf(files(out), []), null);
  assert.deepEqual(listing(out), []);
});

/** Mounts a small private file system on a new folder, or answers null where mounting is not allowed. */
function mounted(name, options) {
  const path = folder(name);
  return spawnSync('mount', ['-t', 'tmpfs', '-o', options, 'tmpfs', path]).status === 0 ? path : null;
}

test('a folder that is missing, read-only or full gives the host\'s text and leaves no file', async (t) => {
  const missing = home.file('exports', 'missing', 'folder');
  assert.equal(await exportPdf(files(missing), tickets(3)),
    `File saving failed: write failed for path ${missing}/${NAME}.tmp: No such file or directory (os error 2)`);

  const readOnly = mounted('read-only', 'ro,size=1m');
  const full = mounted('full', 'size=64k');
  if (!readOnly || !full) {
    t.skip('mounting a small file system needs root');
    return;
  }
  try {
    assert.equal(await exportPdf(files(readOnly), tickets(3)),
      `File saving failed: write failed for path ${readOnly}/${NAME}.tmp: Read-only file system (os error 30)`);
    assert.equal(await exportPdf(files(full), tickets(16)),
      `File saving failed: write failed for path ${full}/${NAME}.tmp: No space left on device (os error 28)`);
    assert.deepEqual(listing(full), []);
  } finally {
    spawnSync('umount', [readOnly]);
    spawnSync('umount', [full]);
  }
});

test('an item of 100,000 characters at the smallest ticket exports', { timeout: 600000 }, async () => {
  const out = folder('long');
  const long = 'word '.repeat(20000);
  const small = { dpi: 72, widthMm: 20, paddingLeftMm: 0, paddingRightMm: 0, paddingTopMm: 0, paddingBottomMm: 0, fonts: { breadcrumbSize: 24, titleSize: 36, checklistSize: 28 } };
  assert.equal(await exportPdf(files(out, { image: small }), [{ id: 'long', title: long, checklist: [long], breadcrumb: [] }]), null);
  assert.deepEqual(pdfInfo(join(out, NAME)), { pages: 1, widthMm: 210, heightMm: 297 });
});
