// Arguments through the real command channel: values the page sends that JSON
// text would alter (U+0000, lone surrogates, astral characters, integers past
// 2^53, negative zero, Infinity) either reach the command body exactly or are
// refused by its decoder; each row checks the reply and what the body received.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { startDisplay, makeHome, launch } from './harness.mjs';

let display;
let home;
let app;

/** Calls a command with arguments written as a JavaScript expression, evaluated in the page. */
async function call(cmd, args) {
  const reply = await app.run(
    `const args = ${args};
     return await window.__QUORVANE_TEST__.invoke(a[0], args)
       .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));`,
    cmd);
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

const bytes = (path) => (existsSync(path) ? [...readFileSync(path)] : 'absent');
const utf8 = (text) => [...Buffer.from(text, 'utf8')];
const refused = (error) => ({ ok: false, error });
const done = (value = null) => ({ ok: true, value });

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  mkdirSync(home.file('docs'), { recursive: true });
  writeFileSync(victim(), '[]');
  app = await launch(home);
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

const doc = (name) => home.file('docs', name);
const path = (name) => JSON.stringify(doc(name));
const victim = () => doc('victim.qvn');
// A PNG signature and header chunk: print_image_to_printer looks at the paper size next.
const png = `[${[0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, ...new Array(17).fill(0)]}]`;
const image = (width) => `{ printerName: 'none', pngData: ${png}, widthMm: ${width}, heightMm: 10 }`;
const position = (x) => `{ value: { type: 'Logical', data: { x: ${x}, y: 0 } } }`;
const invalid = (key, cmd, description) => refused(`invalid args \`${key}\` for command \`${cmd}\`: ${description}`);

const rows = [
  // text
  { name: 'U+0000 in a text is written', cmd: 'atomic_write', args: () => `{ filePath: ${path('nul.qvn')}, content: 'a\\u0000b' }`,
    reply: done(), body: () => assert.deepEqual(bytes(doc('nul.qvn')), [0x61, 0, 0x62]) },
  { name: 'astral characters are written', cmd: 'atomic_write', args: () => `{ filePath: ${path('astral.qvn')}, content: 'a\\u{1F600}𝄞b' }`,
    reply: done(), body: () => assert.deepEqual(bytes(doc('astral.qvn')), utf8('a😀𝄞b')) },
  { name: 'a lone high surrogate is refused', cmd: 'atomic_write', args: () => `{ filePath: ${path('high.qvn')}, content: 'a\\uD800b' }`,
    reply: invalid('content', 'atomic_write', 'invalid value: string holding a lone surrogate U+D800 at index 1, expected a string'),
    body: () => assert.equal(bytes(doc('high.qvn')), 'absent') },
  { name: 'a lone low surrogate is refused', cmd: 'atomic_write', args: () => `{ filePath: ${path('low.qvn')}, content: '\\uDC00\\uD83D\\uDE00' }`,
    reply: invalid('content', 'atomic_write', 'invalid value: string holding a lone surrogate U+DC00 at index 0, expected a string'),
    body: () => assert.equal(bytes(doc('low.qvn')), 'absent') },
  { name: 'a path holding U+0000 is refused by the body, the shorter path untouched', cmd: 'atomic_write',
    args: () => `{ filePath: ${path('victim.qvn')} + '\\u0000x', content: 'lost' }`,
    reply: (r) => assert.match(r.error, /path contains a NUL character$/),
    body: () => assert.equal(readFileSync(victim(), 'utf8'), '[]') },
  { name: 'a key holding U+0000 is another key', cmd: 'atomic_write', args: () => `{ ['filePath\\u0000']: ${path('victim.qvn')}, content: 'lost' }`,
    reply: invalid('filePath', 'atomic_write', 'command atomic_write missing required key filePath'),
    body: () => assert.equal(readFileSync(victim(), 'utf8'), '[]') },
  { name: 'fs: U+0000 in a text is written', cmd: 'plugin:fs|write_text_file', args: () => `{ path: ${path('fs-nul.txt')}, data: 'one\\u0000two' }`,
    reply: done(), body: () => assert.deepEqual(bytes(doc('fs-nul.txt')), utf8('one\0two')) },
  { name: 'fs: a lone surrogate is refused', cmd: 'plugin:fs|write_text_file', args: () => `{ path: ${path('fs-lone.txt')}, data: 'one\\uD800' }`,
    reply: invalid('data', 'write_text_file', 'invalid value: string holding a lone surrogate U+D800 at index 3, expected a JSON value'),
    body: () => assert.equal(bytes(doc('fs-lone.txt')), 'absent') },
  { name: 'fs: a path holding U+0000 removes nothing', cmd: 'plugin:fs|remove', args: () => `{ path: ${path('victim.qvn')} + '\\u0000x' }`,
    reply: invalid('path', 'remove', 'path contains a NUL character'),
    body: () => assert.equal(readFileSync(victim(), 'utf8'), '[]') },
  { name: 'store: nested keys and texts keep U+0000 both ways', cmd: 'plugin:store|set',
    args: () => `{ path: 'channel.json', key: 'k', value: { 'x\\u0000y': 'p\\u0000q' } }`, reply: done(),
    body: async () => assert.deepEqual(await call('plugin:store|get', `{ path: 'channel.json', key: 'k' }`), done({ 'x\0y': 'p\0q' })) },
  { name: 'store: a key holding a lone surrogate is refused', cmd: 'plugin:store|set',
    args: () => `{ path: 'channel.json', key: 'k', value: { '\\uDFFF': 1 } }`,
    reply: invalid('value', 'set', 'invalid value: map with a key holding a lone surrogate U+DFFF at index 0, expected a JSON value'),
    body: async () => assert.deepEqual(await call('plugin:store|get', `{ path: 'channel.json', key: 'k' }`), done({ 'x\0y': 'p\0q' })) },
  // 64-bit unsigned: the staging id that atomic_write names in its failure
  { name: '2^53 decodes exactly', cmd: 'atomic_write', args: () => `{ filePath: ${path('staged.qvn')}, content: '', stagedText: 2 ** 53 }`,
    reply: refused('No text is staged under 9007199254740992') },
  { name: '2^53 + 2 decodes exactly', cmd: 'atomic_write', args: () => `{ filePath: ${path('staged.qvn')}, content: '', stagedText: 2 ** 53 + 2 }`,
    reply: refused('No text is staged under 9007199254740994') },
  { name: '2^64 - 1 is the double 2^64: out of range', cmd: 'atomic_write', args: () => `{ filePath: ${path('staged.qvn')}, content: '', stagedText: 2 ** 64 - 1 }`,
    reply: invalid('stagedText', 'atomic_write', 'invalid type: floating point `1.8446744073709552e+19`, expected u64') },
  { name: '-0 decodes as 0', cmd: 'atomic_write', args: () => `{ filePath: ${path('staged.qvn')}, content: '', stagedText: -0 }`,
    reply: refused('No text is staged under 0') },
  { name: '1e400 is refused, never read as absent', cmd: 'atomic_write', args: () => `{ filePath: ${path('staged.qvn')}, content: 'x', stagedText: 1e400 }`,
    reply: invalid('stagedText', 'atomic_write', 'invalid type: floating point `Infinity`, expected u64'),
    body: () => assert.equal(bytes(doc('staged.qvn')), 'absent') },
  // 32-bit unsigned: the paper width that print_image_to_printer checks first
  { name: 'u32: -0 reaches the body as 0', cmd: 'print_image_to_printer', args: image('-0'),
    reply: refused(`Printing on 'none' through the printers library failed: "Paper width 0 mm is outside 20 to 200 mm"`) },
  { name: 'u32: 4294967295 reaches the body', cmd: 'print_image_to_printer', args: image('2 ** 32 - 1'),
    reply: refused(`Printing on 'none' through the printers library failed: "Paper width 4294967295 mm is outside 20 to 200 mm"`) },
  { name: 'u32: 2^53 is out of range', cmd: 'print_image_to_printer', args: image('2 ** 53'),
    reply: invalid('widthMm', 'print_image_to_printer', 'invalid value: integer `9007199254740992`, expected u32') },
  { name: 'u32: -Infinity is refused', cmd: 'print_image_to_printer', args: image('-1e400'),
    reply: invalid('widthMm', 'print_image_to_printer', 'invalid type: floating point `-Infinity`, expected u32') },
  // service numbers: one range check, however large
  { name: 'window: 9.3e18 is out of range', cmd: 'plugin:window|set_position', args: position('9.3e18'),
    reply: refused('invalid position 9.3e+18,0: x and y must be within ±32767 logical pixels') },
  { name: 'window: -1e308 is out of range', cmd: 'plugin:window|set_position', args: position('-1e308'),
    reply: refused('invalid position -1e+308,0: x and y must be within ±32767 logical pixels') },
  { name: 'window: NaN is refused', cmd: 'plugin:window|set_position', args: position('NaN'),
    reply: invalid('value', 'set_position', 'invalid value: floating point `NaN`, expected a JSON value') },
  { name: 'window: -0 is 0', cmd: 'plugin:window|set_position', args: position('-0'), reply: done() },
];
// Each row: the command, its arguments as a JavaScript expression, the reply, and what the body received.
for (const row of rows) {
  test(row.name, async () => {
    const reply = await call(row.cmd, typeof row.args === 'function' ? row.args() : row.args);
    if (typeof row.reply === 'function') {
      assert.equal(reply.ok, false, JSON.stringify(reply));
      row.reply(reply);
    } else {
      assert.deepEqual(reply, row.reply);
    }
    await row.body?.();
  });
}
