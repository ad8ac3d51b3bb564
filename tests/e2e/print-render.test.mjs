// The ticket renderer in the real engine: sizes, black and white, boxes, ink
// kept inside the ticket, the web font, the fallback, and very long items.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, OUTPUT } from './harness.mjs';

let display;
let home;
let app;

const fonts = { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 };
/** The line printer's settings: 58 mm at 203 dpi, millimetre paddings, the multiple-of-8 rule. */
const lp = { dpi: 203, widthMm: 58, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2, fonts, enforceMultipleOf8: true };
const item = (fields) => ({ title: 'Buy milk', checklist: [], breadcrumb: [], ...fields });

/** Renders in the page; answers the ticket with its pixels. */
async function render(ticket, config) {
  const reply = await app.run(
    `const image = await window.__QUORVANE_TEST__.print.renderTicketImage(a[0], a[1]);
     let text = '';
     for (let i = 0; i < image.data.length; i += 0x8000) text += String.fromCharCode(...image.data.subarray(i, i + 0x8000));
     return { ...image, data: btoa(text) };`,
    ticket, config);
  assert.equal(reply.ok, true, reply.error);
  return { ...reply.value, data: Buffer.from(reply.value.data, 'base64') };
}

const pixel = (image, x, y) => image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 4);
const inked = (image, x, y) => pixel(image, x, y)[0] < 200;

/** The bounding box of the pixels darker than the ground. */
function inkBox(image) {
  let box = null;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (!inked(image, x, y)) continue;
      box = box ? { left: Math.min(box.left, x), right: Math.max(box.right, x), top: Math.min(box.top, y), bottom: Math.max(box.bottom, y) } : { left: x, right: x, top: y, bottom: y };
    }
  }
  return box;
}

/** Writes the ticket as a PNG to look at (an artefact, not compared). */
async function keep(name, ticket, config) {
  const reply = await app.run(
    `const image = await window.__QUORVANE_TEST__.print.renderTicketImage(a[0], a[1]);
     const canvas = document.createElement('canvas');
     canvas.width = image.width; canvas.height = image.height;
     canvas.getContext('2d').putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
     return canvas.toDataURL('image/png').split(',')[1];`,
    ticket, config);
  mkdirSync(OUTPUT, { recursive: true });
  writeFileSync(join(OUTPUT, `ticket-${name}.png`), Buffer.from(reply.value, 'base64'));
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  app = await launch(home);
  await waitFor(() => app.run('return !!window.__QUORVANE_TEST__?.print;').then((r) => r.ok && r.value), { what: 'printing hooks' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the first ticket is drawn in the web font, as every later one', async () => {
  const ticket = item({ breadcrumb: ['Home'], checklist: ['Eggs'] });
  const first = await render(ticket, lp);
  const loaded = await app.run(`return ['400 12px Geist Mono', '700 18px Geist Mono'].map((f) => document.fonts.check(f, 'Buy'));`);
  assert.deepEqual(loaded.value, [true, true]);
  const later = await render(ticket, lp);
  assert.ok(first.data.equals(later.data), 'the first ticket differs from a later one');
});

test('the examples give their sizes', async () => {
  for (const [ticket, width, height] of [
    [item({}), 464, 56],
    [item({ breadcrumb: ['Home'] }), 464, 88],
    [item({ breadcrumb: ['Home'], checklist: ['Eggs', 'Bread', 'Tea'] }), 464, 160],
  ]) {
    const image = await render(ticket, lp);
    assert.deepEqual([image.width, image.height], [width, height]);
    assert.equal(image.data.length, width * height * 4);
  }
  const first = await render(item({}), lp);
  assert.ok(Math.abs(first.heightMm - (56 * 25.4) / 203) < 1e-9);
  const unsnapped = await render(item({}), { ...lp, enforceMultipleOf8: false, widthMm: 10 });
  assert.deepEqual([unsnapped.width, unsnapped.widthMm, unsnapped.heightMm], [159, 10, 7]);
});

test('a thresholded ticket is pure black and white, with a black last row and four-sided boxes', async () => {
  const ticket = item({ breadcrumb: ['Home', 'Project'], checklist: ['Eggs', 'Bread', 'Tea'] });
  await keep('binary', ticket, { ...lp, forceBinaryColors: true, preventTrim: true });
  await keep('grey', ticket, lp);
  const image = await render(ticket, { ...lp, forceBinaryColors: true, preventTrim: true });
  for (let i = 0; i < image.data.length; i += 4) {
    assert.ok([0, 255].includes(image.data[i]) && image.data[i] === image.data[i + 1] && image.data[i] === image.data[i + 2], `grey at ${i / 4}`);
  }
  for (let x = 0; x < image.width; x++) assert.equal(pixel(image, x, image.height - 1)[0], 0);
  // Thin strokes of small text survive the threshold: far more black than the grey ticket's dark pixels.
  const grey = await render(ticket, lp);
  const count = (img, [top, bottom], dark) => {
    let n = 0;
    for (let y = top; y < bottom; y++) for (let x = 0; x < img.width; x++) if (dark(pixel(img, x, y)[0])) n++;
    return n;
  };
  for (const band of [[16, 33], [76, 96]]) {
    assert.ok(count(image, band, (v) => v === 0) > 1.5 * count(grey, band, (v) => v < 128), `text broken in rows ${band}`);
  }
  // Boxes: 14 px squares at x 32, their tops 0.12 × 14 below each entry's top.
  const tops = [0, 1, 2].map((n) => 16 + 16.8 + 8 + 23.4 + 12 + n * (19.6 + 4) + 0.12 * 14);
  for (const top of tops.map(Math.round)) {
    const edge = (points) => points.filter(([x, y]) => inked(image, x, y)).length / points.length;
    const span = [...Array(15).keys()];
    assert.ok(edge(span.map((i) => [32, top + i])) > 0.9, `left edge at ${top}`);
    assert.ok(edge(span.map((i) => [46, top + i])) > 0.9, `right edge at ${top}`);
    assert.ok(edge(span.map((i) => [32 + i, top])) > 0.9, `top edge at ${top}`);
    assert.ok(edge(span.map((i) => [32 + i, top + 14])) > 0.9, `bottom edge at ${top}`);
  }
});

test('ink stays in the text area; a word wider than it runs on one line to the edge', async () => {
  const short = inkBox(await render(item({ breadcrumb: ['Home'], checklist: ['Eggs'] }), lp));
  assert.ok(short.left >= 32 && short.right < 464 - 32 && short.top >= 16 && short.bottom < 16 + 16.8 + 8 + 23.4 + 12 + 19.6, JSON.stringify(short));
  const words = await render(item({ title: 'alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima' }), lp);
  assert.ok(words.height > 56, 'a long title wraps');
  assert.ok(inkBox(words).right < 464 - 32);
  const word = await render(item({ title: 'x'.repeat(80) }), lp);
  assert.equal(word.height, 56, 'one unbroken word keeps one line');
  assert.ok(inked(word, 463, 25), 'the word runs to the ticket edge');
});

test('emoji and right-to-left text wrap inside the ticket', async () => {
  const texts = {
    emoji: Array.from({ length: 24 }, (_, i) => ['🍎🍐', '👩‍👩‍👧', '🇫🇷', '✅'][i % 4]).join(' '),
    hebrew: Array.from({ length: 16 }, () => 'שלום עולם').join(' '),
    arabic: Array.from({ length: 16 }, () => 'مرحبا بالعالم').join(' '),
    mixed: Array.from({ length: 10 }, () => 'abc שלום 123 مرحبا 🍎').join(' '),
  };
  for (const [name, text] of Object.entries(texts)) {
    const ticket = item({ title: text, checklist: [text], breadcrumb: [text] });
    await keep(name, ticket, lp);
    const image = await render(ticket, lp);
    const box = inkBox(image);
    assert.ok(image.height > 160, `${name} wraps`);
    assert.ok(box.left >= 31 && box.right <= 464 - 32, `${name} ink ${JSON.stringify(box)}`);
  }
});

test('a ticket that cannot be drawn is replaced by the fallback, named on the console', async () => {
  const reply = await app.run(`
    const { SingleImageService } = window.__QUORVANE_TEST__.print;
    const logged = [];
    const original = console.error;
    console.error = (...args) => logged.push(String(args[0]));
    try {
      const images = await new SingleImageService(a[0]).convertToImages([a[1], { id: 'broken', title: 'x', checklist: null, breadcrumb: [] }, a[1]]);
      return { sizes: images.map((i) => [i.width, i.height]), logged };
    } finally { console.error = original; }`, lp, item({ id: 'fine' }));
  assert.deepEqual(reply.value, { sizes: [[464, 56], [200, 104], [464, 56]], logged: ['Failed to generate image for item broken:'] });
});

test('an item of 100,000 characters draws at the limits of the settings, or fails with a clear text', { timeout: 600000 }, async () => {
  const long = 'word '.repeat(20000);
  const limits = [
    { dpi: 72, widthMm: 20, fonts: { breadcrumbSize: 24, titleSize: 36, checklistSize: 28 } },
    { dpi: 600, widthMm: 200, fonts: { breadcrumbSize: 8, titleSize: 12, checklistSize: 10 } },
    { dpi: 600, widthMm: 20, fonts: { breadcrumbSize: 24, titleSize: 36, checklistSize: 28 } },
    { dpi: 72, widthMm: 200, fonts: { breadcrumbSize: 8, titleSize: 12, checklistSize: 10 } },
  ];
  for (const config of limits) {
    const reply = await app.run(`
      const { SingleImageService } = window.__QUORVANE_TEST__.print;
      const logged = [];
      const original = console.error;
      console.error = (...args) => logged.push(args.map((a) => String(a?.message ?? a)).join(' '));
      try {
        const [image] = await new SingleImageService(a[0]).convertToImages([{ id: 'long', title: a[1], checklist: [a[1]], breadcrumb: [a[1]] }]);
        return { width: image.width, height: image.height, logged };
      } finally { console.error = original; }`, { ...config, enforceMultipleOf8: true }, long);
    assert.equal(reply.ok, true, reply.error);
    const { width, height, logged } = reply.value;
    if (logged.length === 0) {
      assert.equal(width, Math.floor(Math.round((config.widthMm / 25.4) * config.dpi) / 8) * 8);
      assert.ok(height > 1000);
    } else {
      assert.deepEqual([width, height], [200, 104]);
      assert.match(logged[0], /^Failed to generate image for item long: The ticket is too large to draw: \d+ × \d+ pixels$/);
    }
  }
});
