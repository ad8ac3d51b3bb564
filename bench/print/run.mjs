// Printing to PDF: 1, 100 and 1,000 tickets to one file through the real
// program, each in a fresh instance: the time per ticket and the peak resident
// memory of the web process, beside the floor measured the same way.
//
// The floor is the work the export cannot do without, written straight in the
// same page of the same program: each ticket drawn on a canvas of its own with
// the same texts at the same places (one text call per line, no wrapping),
// read back as RGBA, copied onto the page's canvas, each page encoded as a JPEG of
// quality 0.95 and appended to a file through the same fs service, then
// renamed. It leaves out what the export adds on top: the word wrap and its
// measuring, the font checks, the PDF objects, the clean-up path.
//   node bench/print/run.mjs [build folder] [runs] [sizes, e.g. 1,100,1000]
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';

const build = resolve(process.argv[2] ?? 'build/release');
const runs = Number(process.argv[3] ?? 3);
const SIZES = (process.argv[4] ?? '1,100,1000').split(',').map(Number);
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
const { startDisplay, makeHome, launch, waitFor } = await import('../../tests/e2e/harness.mjs');

/** The export's settings: the defaults of the `files` block. */
const FILES = {
  openAfterExport: false,
  pageFormat: 'A4',
  tasksPerPage: '2x4',
  image: { dpi: 203, widthMm: 58, paddingLeftMm: 1.5, paddingRightMm: 1.5, paddingTopMm: 2, paddingBottomMm: 2, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } },
};

/** Page code: N tickets of a breadcrumb, a title and three checklist lines, none of which wraps. */
const TICKETS = `const tickets = (n) => Array.from({ length: n }, (_, i) => ({
  id: 't' + i, title: 'Ticket ' + i + ' for the printer', breadcrumb: ['Home', 'Errands'],
  checklist: ['Step one of ' + i, 'Step two of ' + i, 'Step three of ' + i] }));`;

const PROGRAM = `${TICKETS}
  const { PdfExportService, hostFiles, canvasSurfaces } = window.__QUORVANE_TEST__.print;
  const spent = { encode: 0, write: 0 };
  const timed = (what, f) => async (...args) => { const t = performance.now(); try { return await f(...args); } finally { spent[what] += performance.now() - t; } };
  const files = { ...hostFiles, write: timed('write', hostFiles.write) };
  const surfaces = { ...canvasSurfaces, encodeJpeg: timed('encode', canvasSurfaces.encodeJpeg) };
  const items = tickets(a[1]);
  const start = performance.now();
  await new PdfExportService(a[0], { files, surfaces }).print(items);
  const total = performance.now() - start;
  return { total, encode: spent.encode, write: spent.write, draw: total - spent.encode - spent.write };`;

const FLOOR = `${TICKETS}
  const { hostFiles } = window.__QUORVANE_TEST__.print;
  const { image } = a[0];
  const px = (mm) => Math.round(mm / 25.4 * image.dpi);
  const family = 'Geist Mono, monospace';
  await document.fonts.load('400 12px ' + family, 'a'); await document.fonts.load('700 18px ' + family, 'a');
  const width = Math.floor(58 / 25.4 * 203), left = px(1.5), top = px(2);
  const pageW = px(210), pageH = px(297), margin = px(10), gap = px(8);
  const cellW = Math.floor((pageW - 2 * margin - gap) / 2), cellH = Math.floor((pageH - 2 * margin - 3 * gap) / 4);
  const target = a[0].outputDirectory + '/floor.pdf', temporary = target + '.tmp';
  const spent = { draw: 0, encode: 0, write: 0 };
  const start = performance.now();
  const items = tickets(a[1]);
  await hostFiles.write(temporary, new Uint8Array(16), false);
  for (let first = 0; first < items.length; first += 8) {
    let t = performance.now();
    const page = document.createElement('canvas'); page.width = pageW; page.height = pageH;
    const pc = page.getContext('2d'); pc.fillStyle = '#ffffff'; pc.fillRect(0, 0, pageW, pageH);
    items.slice(first, first + 8).forEach((item, n) => {
      const lines = [['400 12px ' + family, item.breadcrumb.join(' > '), left, 0.9, 16.8 + 8], ['700 18px ' + family, item.title, left, 1, 23.4 + 12]]
        .concat(item.checklist.map((text) => ['400 14px ' + family, text, left + 24, 1, 19.6 + 4]));
      const height = Math.ceil(top + lines.reduce((s, l) => s + l[4], 0) - 4 + top);
      const c = document.createElement('canvas'); c.width = width; c.height = height;
      const ctx = c.getContext('2d');
      ctx.fillStyle = '#ffffff'; ctx.fillRect(0, 0, width, height); ctx.textBaseline = 'top'; ctx.fillStyle = '#000000';
      let y = top;
      for (const [font, text, x, alpha, advance] of lines) {
        ctx.font = font; ctx.globalAlpha = alpha; ctx.measureText(text); ctx.fillText(text, x, y); y += advance;
        if (x !== left) { ctx.globalAlpha = 1; ctx.strokeRect(left + 0.5, y - advance + 2.5, 14, 14); }
      }
      const data = ctx.getImageData(0, 0, width, height);
      c.width = 0;
      const col = n % 2, row = Math.floor(n / 2);
      pc.putImageData(data, margin + col * (cellW + gap) + Math.floor((cellW - width) / 2), margin + row * (cellH + gap) + Math.floor((cellH - height) / 2));
    });
    spent.draw += performance.now() - t; t = performance.now();
    const blob = await new Promise((done) => page.toBlob(done, 'image/jpeg', 0.95));
    const jpeg = new Uint8Array(await blob.arrayBuffer());
    page.width = 0;
    spent.encode += performance.now() - t; t = performance.now();
    await hostFiles.write(temporary, jpeg, true);
    spent.write += performance.now() - t;
  }
  await hostFiles.rename(temporary, target);
  return { total: performance.now() - start, ...spent };`;

/** The web process of the instance whose HOME is `home`. */
function webProcess(home) {
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')) continue;
      if (readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`HOME=${home}`)) return pid;
    } catch {
      // gone, or not ours to read
    }
  }
  throw new Error('no web process found');
}

const status = (pid, field) => Number(new RegExp(`${field}:\\s+(\\d+) kB`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

/** One export in a fresh instance: its times and the web process's peak resident memory (MiB). */
async function measure(display, script, n) {
  const home = makeHome(display);
  const out = home.file('out');
  mkdirSync(out);
  const app = await launch(home);
  // A thousand tickets take longer than WebDriver's default 30 s script limit.
  await fetch(`${app.base}/session/${app.id}/timeouts`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ script: 3_600_000 }) });
  try {
    await waitFor(() => app.run('return !!window.__QUORVANE_TEST__?.print && document.fonts.status === "loaded";').then((r) => r.ok && r.value), { what: 'printing hooks' });
    const pid = webProcess(home.HOME);
    // A warm-up ticket loads the fonts and the code paths, then the peak starts from the resident size.
    mkdirSync(home.file('warm'));
    await app.run(script, { ...FILES, outputDirectory: home.file('warm') }, 1);
    const before = status(pid, 'VmRSS');
    resetPeak(pid);
    const reply = await app.run(script, { ...FILES, outputDirectory: out }, n);
    if (!reply.ok) throw new Error(reply.error);
    const peak = status(pid, 'VmHWM');
    const written = readdirSync(out);
    if (written.length !== 1) throw new Error(`expected one file, found ${written.join(', ')}`);
    return { ...reply.value, peak: peak / 1024, before: before / 1024 };
  } finally {
    await app.close();
    try {
      home.remove();
    } catch {
      // the ended web process may still be writing its cache; the folder is temporary
    }
  }
}

/** Resets the process's peak resident size to its current one. */
function resetPeak(pid) {
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const display = await startDisplay();
try {
  const results = {};
  for (const n of SIZES) {
    const ours = [];
    const floor = [];
    for (let i = 0; i < runs; i++) {
      ours.push(await measure(display.display, PROGRAM, n));
      floor.push(await measure(display.display, FLOOR, n));
    }
    results[n] = { ours, floor };
    const m = (list, key) => median(list.map((r) => r[key]));
    const perTicket = (list) => m(list, 'total') / n;
    console.log(
      `${String(n).padStart(5)} tickets: ${perTicket(ours).toFixed(2)} ms/ticket (floor ${perTicket(floor).toFixed(2)}), ` +
        `peak ${m(ours, 'peak').toFixed(0)} MiB (floor ${m(floor, 'peak').toFixed(0)}), resident before ${m(ours, 'before').toFixed(0)} MiB`,
    );
    console.log(
      `       split of ours: draw+compose ${(m(ours, 'draw') / n).toFixed(2)}, encode ${(m(ours, 'encode') / n).toFixed(2)}, write ${(m(ours, 'write') / n).toFixed(2)} ms/ticket; ` +
        `floor: draw+compose ${(m(floor, 'draw') / n).toFixed(2)}, encode ${(m(floor, 'encode') / n).toFixed(2)}, write ${(m(floor, 'write') / n).toFixed(2)}`,
    );
  }
  const peak = (n, side) => median(results[n][side].map((r) => r.peak));
  if (results[100] && results[1000]) console.log(`peak 1,000 ÷ peak 100: ${(peak(1000, 'ours') / peak(100, 'ours')).toFixed(3)} (floor ${(peak(1000, 'floor') / peak(100, 'floor')).toFixed(3)}); goal at most 1.2`);
} finally {
  display.stop();
}
