// Start-up, the command channel, permissions, the second launch and the log.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawn } from 'node:child_process';
import { startDisplay, makeHome, launch, runProgram, waitFor, windowVisible, BINARY } from './harness.mjs';

let display;
let home;
let app;

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  // Log files from an earlier run: one over the limit, one exactly at it.
  const folder = home.logFolder;
  const { mkdirSync } = await import('node:fs');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'Quorvane.log'), 'x'.repeat(40001));
  writeFileSync(join(folder, 'logs.log'), 'y'.repeat(40000));
  home.write('docs/first.qvn', '[]');
  app = await launch(home, { args: ['docs/first.qvn', '-x.qvn', 'docs/b.QVN'] });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the window is shown once the page has called show_window', async () => {
  await waitFor(() => windowVisible(display.display), { what: 'visible window' });
  const log = home.log();
  const shown = log.indexOf('✅ APPLICATION - Window made visible');
  assert.ok(log.indexOf('🪟 APPLICATION - Showing and focusing window') >= 0 && shown > 0);
  assert.ok(log.indexOf('🏁 APP - Setup completed successfully') < shown);
  assert.equal((await app.invoke('show_window')).value, null);
});

test('calls are answered with the exact texts', async () => {
  const cases = [
    ['Print', {}, 'Command Print not found'],
    ['print ', {}, 'Command print  not found'],
    ['print', {}, 'invalid args `printer` for command `print`: command print missing required key printer'],
    ['atomic_write', { filepath: '/tmp/x.qvn', content: '' },
      'invalid args `filePath` for command `atomic_write`: command atomic_write missing required key filePath'],
    ['print_image_to_printer', { printerName: 'p', pngData: [1, 2], widthMm: 57.5, heightMm: 10 }, /^invalid args `widthMm` for command `print_image_to_printer`: /],
    ['send_mqtt_message', { brokerUrl: 'mqtt://127.0.0.1', topic: 't', message: 'm', qos: '1', retain: false }, /^invalid args `qos` for command `send_mqtt_message`: /],
    ['connect_bluetooth_printer', { deviceID: 'AA:BB:CC:DD:EE:FF' },
      'invalid args `deviceId` for command `connect_bluetooth_printer`: command connect_bluetooth_printer missing required key deviceId'],
    ['print_bluetooth', { data: [27, 256] }, /^invalid args `data` for command `print_bluetooth`: /],
    ['plugin:os|platform', {}, 'Command plugin:os|platform not allowed by ACL'],
    ['plugin:fs|read_dir', { path: '/' }, 'Command plugin:fs|read_dir not allowed by ACL'],
    ['plugin:opener|open_url', { url: 'https://example.org/' }, 'Command plugin:opener|open_url not allowed by ACL'],
    ['plugin:http|fetch', {}, 'Command plugin:http|fetch not found'],
  ];
  for (const [cmd, args, expected] of cases) {
    const reply = await app.invoke(cmd, args);
    assert.equal(reply.ok, false, `${cmd} should be refused`);
    if (expected instanceof RegExp) assert.match(reply.error, expected);
    else assert.equal(reply.error, expected);
  }
  // A Bluetooth command hands its work to the Bluetooth queue and answers from there.
  assert.deepEqual(await app.invoke('get_bluetooth_connection_status', {}), {
    ok: true,
    value: { is_connected: false, connected_device: null, is_scanning: false },
  });
  // A command with an optional argument absent runs its body.
  const check = await app.invoke('check_for_update', {});
  assert.equal(check.ok, false);
  assert.doesNotMatch(check.error, /invalid args/);
});

test('a malformed call is answered and runs nothing', async () => {
  for (const message of ['42', 'null', '{"args":{}}', '{"cmd":7}']) {
    const reply = await app.run(`return await window.webkit.messageHandlers.quorvane.postMessage(${message});`);
    assert.deepEqual(reply.value, { ok: false, error: 'Malformed command call' });
  }
  // Arguments that are not an object count as having no keys.
  const reply = await app.run(
    `return await window.webkit.messageHandlers.quorvane.postMessage({ cmd: 'print', args: [1, 2] });`);
  assert.equal(reply.value.error, 'invalid args `printer` for command `print`: command print missing required key printer');
});

test('a call with a text body is answered like a call through the channel', async () => {
  const cases = [
    [{ cmd: 'plugin:fs|read_dir', body: 'path', args: '{}' }, 'x', 'POST', 'Command plugin:fs|read_dir not allowed by ACL'],
    [{ cmd: 'atomic_write', body: 'content', args: '{}' }, '[]', 'POST',
      'invalid args `filePath` for command `atomic_write`: command atomic_write missing required key filePath'],
    [{ cmd: 'atomic_write', body: 'content', args: '{"filePath":"/gone/x.qvn"}' }, '[]', 'POST', 'Parent directory does not exist: /gone'],
    [{ cmd: 'plugin:fs|stage_text_piece', body: 'text', args: '{"id":999999}' }, 'x', 'POST', 'No text is staged under 999999'],
    [{ cmd: 'atomic_write', body: 'content' }, { text: [0x5b, 0xff, 0x5d] }, 'POST', 'invalid UTF-8 in argument content'],
    [{ body: 'content' }, '[]', 'POST', 'Malformed command call'],
    [{ cmd: 'atomic_write', body: 'content' }, null, 'GET', 'Malformed command call'],
    // Bodies that are not a text are never read (the engine cannot hand a Blob over).
    [{ cmd: 'atomic_write', body: 'content' }, { blob: '[]' }, 'POST', 'Malformed command call'],
    [{ cmd: 'atomic_write', body: 'content' }, { bytes: [0x5b, 0x5d] }, 'POST', 'Malformed command call'],
  ];
  for (const [query, body, method, expected] of cases) {
    const reply = await app.run(`
      const [query, body, method] = a;
      let init = { method };
      if (typeof body === 'string') init.body = body;
      else if (body?.text) init = { ...init, body: new Uint8Array(body.text), headers: { 'Content-Type': 'text/plain;charset=UTF-8' } };
      else if (body?.blob) init.body = new Blob([body.blob]);
      else if (body?.bytes) init.body = new Uint8Array(body.bytes);
      const response = await fetch('/__call?' + new URLSearchParams(query), init);
      return await response.json();`, query, body, method);
    assert.equal(reply.ok, true, reply.error);
    assert.deepEqual(reply.value, { ok: false, error: expected }, JSON.stringify(query));
  }
  const written = home.file('docs', 'body.qvn');
  const staged = await app.run(`
    const call = async (cmd, args, name, text) =>
      (await fetch('/__call?' + new URLSearchParams({ cmd, body: name, args: JSON.stringify(args) }), { method: 'POST', body: text })).json();
    const id = (await call('plugin:fs|stage_text_piece', {}, 'text', '[{"a":"é')).value;
    const late = await call('plugin:fs|stage_text_piece', { id, index: 1 }, 'text', '🎉"}');
    const early = await call('plugin:fs|stage_text_piece', { id, index: 0 }, 'text', ' ✓ ');
    return [late, early, await call('atomic_write', { filePath: a[0], stagedText: id }, 'content', ']')];`, written);
  assert.deepEqual(staged.value.map((r) => r.ok), [true, true, true]);
  assert.equal(readFileSync(written, 'utf8'), '[{"a":"é ✓ 🎉"}]');

  // A text answer asked for comes back as the response itself; a failure still as the envelope.
  const answers = await app.run(`
    const read = async (path) => {
      const query = new URLSearchParams({ cmd: 'plugin:fs|read_text_file', args: JSON.stringify({ path }), answer: 'text' });
      const response = await fetch('/__call?' + query, { method: 'POST', body: '' });
      return [response.headers.get('X-Quorvane-Answer'), await response.text()];
    };
    return [await read(a[0]), await read(a[0] + '.gone')];`, written);
  assert.deepEqual(answers.value[0], ['text', '[{"a":"é ✓ 🎉"}]']);
  assert.equal(answers.value[1][0], null);
  assert.equal(JSON.parse(answers.value[1][1]).ok, false);

  // The page's reader puts a long text back together whole, characters split between pieces included.
  const long = home.write('docs/long.txt', 'aé✓🎉'.repeat(300000));
  const whole = await app.run(`
    const text = await window.__QUORVANE_TEST__.invokeForText('plugin:fs|read_text_file', { path: a[0] });
    return text === 'aé✓🎉'.repeat(300000);`, long);
  assert.equal(whole.value, true);
});

test('the app scheme sends each file with its Content-Type header', async () => {
  const reply = await app.run(`
    const font = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules].map((rule) => {
      const url = /url\\("?([^")]+\\.woff2)/.exec(rule.cssText)?.[1];
      return url && new URL(url, sheet.href ?? location.href).href;
    })).find(Boolean);
    const script = document.querySelector('script[type=module]').src;
    const types = [];
    for (const url of ['/index.html', script, font, '/no-such-file']) {
      const response = await fetch(url);
      types.push([response.status, response.headers.get('Content-Type')]);
    }
    return types;`);
  assert.deepEqual(reply.value, [
    [200, 'text/html; charset=utf-8'], [200, 'text/javascript; charset=utf-8'], [200, 'font/woff2'], [404, 'text/plain'],
  ]);
});

test('the page cannot navigate away or open windows', async () => {
  const opened = await app.run(`return window.open('https://example.org/') === null;`);
  assert.equal(opened.value, true);
  await app.run(`setTimeout(() => { window.location.href = 'https://example.org/'; }, 0); return true;`);
  await new Promise((r) => setTimeout(r, 500));  // a navigation would happen meanwhile
  const where = await app.run('return window.location.href;');
  assert.equal(where.value, 'quorvane://localhost/index.html');
});

test('a document from the command line is handed over once', async () => {
  const path = home.file('docs', 'first.qvn');
  // The page may already have collected it; either way it is handed over once.
  const first = (await app.invoke('get_startup_file')).value;
  assert.ok(first === path || first === null, `unexpected ${first}`);
  assert.deepEqual(await app.invoke('get_startup_file'), { ok: true, value: null });
  const log = home.log();
  assert.equal(log.split(`📄 APPLICATION - File found: Some(${JSON.stringify(path)})`).length, 2);
  assert.match(log, /📂 APP - Processing 1 file\(s\) from CLI on Linux/);
  assert.match(log, /✅ FILE_HANDLER - 1 \.qvn file\(s\) found/);
});

test('a second launch hands its documents over and ends with status 0', async () => {
  const listened = await app.run(`
    window.__received = [];
    await window.__QUORVANE_TEST__.listen('file-opened', (e) => window.__received.push(e.payload));
    return true;`);
  assert.equal(listened.ok, true);
  const later = runProgram(home, ['-x.qvn', 'd.qvn'], { cwd: home.file('docs') });
  assert.equal(later.status, 0);
  const received = await waitFor(async () => {
    const r = await app.run('return window.__received;');
    return r.value.length >= 2 && r.value;
  }, { what: 'two file-opened events' });
  assert.deepEqual(received, [home.file('docs', '-x.qvn'), home.file('docs', 'd.qvn')]);
  assert.equal(windowVisible(display.display), true);
});

test('the log files hold the specified lines', async () => {
  const lines = home.log().split('\n').filter(Boolean);
  assert.ok(lines[0].startsWith('y'.repeat(40000)), 'a file of exactly the limit is kept');
  const fresh = home.log('Quorvane.log');
  assert.ok(!fresh.startsWith('x'), 'a file over the limit is begun anew');
  const format = /^\[\d{4}-\d{2}-\d{2}\]\[\d{2}:\d{2}:\d{2}\]\[[a-z_:]+\]\[(TRACE|DEBUG|INFO|WARN|ERROR)\] /;
  const records = fresh.split('\n').filter(Boolean);
  assert.ok(records.length > 5);
  for (const line of records) assert.match(line, format);
  assert.ok(records.some((l) => l.includes('[DEBUG]')), 'debug records reach the files');
  for (const expected of ['[quorvan_lib::app][INFO] Setup', '🚀 APP - Application setup phase',
    '🍎 APP - Linux configuration', '🏁 APP - Setup completed successfully', '🔄 APP - Single-instance plugin activated',
    '✅ APP - .qvn file detected: -x.qvn', '📡 APP - file-opened event emitted successfully']) {
    assert.ok(fresh.includes(expected), `log holds ${expected}`);
  }
});

test('odd command-line arguments start normally', async () => {
  const other = makeHome(display.display);
  try {
    const child = spawn('bash', ['-c', `exec "$0" --weird '' $'\\xff.qvn' -- a.qvn.bak`, BINARY], {
      env: other.env, cwd: other.root, stdio: 'ignore',
    });
    await waitFor(() => other.log().includes('🏁 APP - Setup completed successfully'), { what: 'set-up' });
    assert.doesNotMatch(other.log(), /Processing \d+ file/);
    const ended = new Promise((r) => child.once('exit', r));
    child.kill('SIGTERM');
    await ended;
  } finally {
    other.remove();
  }
});

test('restart closes the single-instance socket and starts the program again', async () => {
  // Quorvane.log was begun anew at the first start and stays under the limit.
  const starts = () => home.log('Quorvane.log').split('🏁 APP - Setup completed successfully').length;
  const before = starts();
  await app.invoke('get_startup_file');
  await app.run(`setTimeout(() => window.__QUORVANE_TEST__.invoke('plugin:process|restart'), 300); return true;`);
  await waitFor(() => starts() > before, { what: 'second start' });
  // The restarted program is the running instance again: a later launch hands over.
  await waitFor(() => runProgram(home, ['--probe']).status === 0, { what: 'hand-over after restart' });
  await waitFor(() => home.log('Quorvane.log').includes('📋 APP - Argument 1: --probe'), { what: 'hand-over logged' });
});
