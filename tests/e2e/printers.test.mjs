// The system printer commands through the real program and its command
// channel, against a private CUPS scheduler with a capture backend.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDisplay, makeHome, launch } from './harness.mjs';
import { startPrivateCups } from '../cups/private-cupsd.mjs';

let display;
let home;
let app;
let cups;

// A 1 by 1 white PNG.
const PNG = [
  0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
  0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00, 0x00, 0x00, 0x0a, 0x49,
  0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x00, 0x01, 0x01, 0x01, 0x00, 0xb1, 0x38, 0xf6, 0x14, 0x00, 0x00,
  0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
];

before(async () => {
  cups = startPrivateCups();
  display = await startDisplay();
  home = makeHome(display.display);
  home.env.CUPS_SERVER = cups.env.CUPS_SERVER;
  app = await launch(home);
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
  cups?.stop();
});

test('the printer list reaches the page in CUPS order', async () => {
  assert.deepEqual(await app.invoke('get_all_printers'), {
    ok: true,
    value: [
      { name: 'Receipt Raw', state: 'READY', is_default: true },
      { name: 'Paused One', state: 'PAUSED', is_default: false },
    ],
  });
});

test('printer bytes and a PNG ticket arrive at the printer unchanged', async () => {
  const bytes = [0x1b, 0x40, ...Array.from({ length: 256 }, (_, i) => i)];
  assert.deepEqual(await app.invoke('print', { printer: 'Receipt Raw', data: bytes }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('print_image_to_printer', { printerName: 'Capture', pngData: PNG, widthMm: 58, heightMm: 8 }), {
    ok: true,
    value: null,
  });
  const raw = await cups.job(1);
  assert.deepEqual([...raw.data], bytes);
  const image = await cups.job(2);
  assert.deepEqual([...image.data], PNG);
  assert.equal(image.meta.title, 'Quorvane Print');
  assert.ok(image.meta.options.split(' ').includes('media=Custom.58x8mm'), image.meta.options);
});

test('a refused print rejects the call with the host text, and nothing is sent', async () => {
  const before = cups.jobs().length;
  assert.deepEqual(await app.invoke('print', { printer: 'nope', data: [1] }), {
    ok: false,
    error: `Printer 'nope' not found. Available printers: ["Receipt Raw", "Paused One"]`,
  });
  assert.deepEqual(await app.invoke('print', { printer: 'Receipt Raw', data: [] }), {
    ok: false,
    error: `Print failed on 'Receipt Raw': "No data to print"`,
  });
  assert.deepEqual(await app.invoke('print_image_to_printer', { printerName: 'Receipt Raw', pngData: [1, 2, 3], widthMm: 58, heightMm: 8 }), {
    ok: false,
    error: `Printing on 'Receipt Raw' through the printers library failed: "The data is not a PNG image"`,
  });
  const reply = await app.invoke('print', { printer: 'Receipt Raw', data: [27, 256] });
  assert.equal(reply.ok, false);
  assert.match(reply.error, /^invalid args `data` for command `print`: /);
  assert.equal(cups.jobs().length, before);
});
