// The shell services the interface calls, through the real program: settings
// store, file system, dialogs (answered by the test seam), clipboard, opener,
// window operations, and the orderly close.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, installFakeOpener, windowPid, isAlive } from './harness.mjs';

let display;
let home;
let app;
let answers;
let openedAddresses;

/** Calls a host command from the page: {ok: true, value} or {ok: false, error}. */
function call(session, cmd, args = {}) {
  return session.invoke(cmd, args);
}

async function value(cmd, args) {
  const reply = await call(app, cmd, args);
  assert.equal(reply.ok, true, `${cmd}: ${reply.error}`);
  return reply.value;
}

function x11(tool, args) {
  const r = spawnSync(tool, args, { env: { ...process.env, DISPLAY: display.display }, encoding: 'utf8' });
  return r.status === 0 ? r.stdout : '';
}

function windowId() {
  return x11('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$']).trim().split('\n')[0];
}

function geometry() {
  const match = /Geometry: (\d+)x(\d+)/.exec(x11('xdotool', ['getwindowgeometry', windowId()]));
  return match ? `${match[1]}x${match[2]}` : '';
}

const logical = (data) => ({ value: { type: 'Logical', data } });

function setAnswers(list) {
  writeFileSync(answers, JSON.stringify(list));
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  answers = home.file('dialog-answers.json');
  setAnswers([]);
  home.env.QUORVANE_TEST_DIALOG_ANSWERS = answers;
  delete home.env.DBUS_SESSION_BUS_ADDRESS;
  openedAddresses = installFakeOpener(home);
  app = await launch(home);
  await waitFor(() => windowId(), { what: 'visible window' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('store: a set reaches configuration.json by itself, pretty-printed with mode 0600', async () => {
  const path = 'configuration.json';
  assert.equal(await value('plugin:store|load', { path }), null);
  assert.equal(existsSync(home.settingsFile), false, 'loading creates nothing');
  assert.equal(await value('plugin:store|get', { path, key: 'showHelp' }), null);
  await value('plugin:store|set', { path, key: 'showHelp', value: { value: false } });
  await value('plugin:store|set', { path, key: 'updateChannel', value: { value: 'beta' } });
  assert.deepEqual(await value('plugin:store|get', { path, key: 'updateChannel' }), { value: 'beta' });
  assert.equal(await value('plugin:store|get_store', { path }), true);

  // Each set restarts the save delay; on a slow machine the first set may be saved alone before the second.
  const saved = '{\n  "showHelp": {\n    "value": false\n  },\n  "updateChannel": {\n    "value": "beta"\n  }\n}';
  const text = () => (existsSync(home.settingsFile) ? readFileSync(home.settingsFile, 'utf8') : null);
  await waitFor(() => text() === saved, { what: 'configuration.json holding both keys' });
  assert.equal(statSync(home.settingsFile).mode & 0o777, 0o600);

  const bad = await call(app, 'plugin:store|load', { path: '../elsewhere.json' });
  assert.deepEqual(bad, { ok: false, error: 'Invalid settings file name: ../elsewhere.json' });
});

test('fs: write, read, exists, rename and remove, with the OS cause of a failure', async () => {
  const first = home.file('docs', 'a.qvn');
  const second = home.file('docs', 'b.qvn');
  mkdirSync(home.file('docs'), { recursive: true });
  assert.equal(await value('plugin:fs|write_text_file', { path: first, data: '[{"text":"é"}]' }), null);
  assert.equal(await value('plugin:fs|read_text_file', { path: first }), '[{"text":"é"}]');
  assert.equal(await value('plugin:fs|exists', { path: first }), true);
  assert.equal(await value('plugin:fs|rename', { oldPath: first, newPath: second }), null);
  assert.equal(await value('plugin:fs|exists', { path: first }), false);
  assert.equal(readFileSync(second, 'utf8'), '[{"text":"é"}]');
  assert.equal(await value('plugin:fs|write_file', { path: first, data: [37, 80, 68, 70] }), null);
  assert.equal(readFileSync(first, 'latin1'), '%PDF');
  assert.equal(await value('plugin:fs|remove', { path: second }), null);
  assert.equal(existsSync(second), false);

  assert.deepEqual(await call(app, 'plugin:fs|read_text_file', { path: second }),
    { ok: false, error: `read failed for path ${second}: No such file or directory (os error 2)` });
  assert.deepEqual(await call(app, 'plugin:fs|open', { path: first }), { ok: false, error: 'Command plugin:fs|open not found' });
});

test('dialogs: answered by the test seam, with cancel, the added extension and the replace question', async () => {
  const folder = home.file('docs');
  const taken = join(folder, 'list.qvn');
  writeFileSync(taken, '[]');
  const filters = [{ name: 'Quorvane files', extensions: ['qvn'] }];
  setAnswers([join(folder, 'a.qvn'), null, join(folder, 'new'), join(folder, 'list'), false, join(folder, 'list'), true, false]);

  assert.equal(await value('plugin:dialog|open', { filters }), join(folder, 'a.qvn'));
  assert.equal(await value('plugin:dialog|open', { filters, directory: false }), null);
  assert.equal(await value('plugin:dialog|save', { filters, defaultPath: folder }), join(folder, 'new.qvn'));
  assert.equal(await value('plugin:dialog|save', { filters }), taken);
  assert.equal(await value('plugin:dialog|ask', { message: 'Delete everything?', kind: 'warning' }), false);
  assert.equal(readFileSync(answers, 'utf8'), '[]', 'one answer per dialog');
  const questions = home.log().match(/“list\.qvn” already exists\. Do you want to replace it\?/g) ?? [];
  assert.equal(questions.length, 2, 'declined once, then accepted');

  assert.deepEqual(await call(app, 'plugin:dialog|open', {}),
    { ok: false, error: `No test dialog answer left in ${answers}` });
  assert.deepEqual(await call(app, 'plugin:dialog|message', {}), { ok: false, error: 'missing required key message' });
});

test('clipboard: our text is readable by other programs and theirs by us', async () => {
  assert.equal(await value('plugin:clipboard-manager|write_text', { text: '- [ ] first ✓\n- [x] second' }), null);
  assert.equal(await value('plugin:clipboard-manager|read_text'), '- [ ] first ✓\n- [x] second');
  assert.equal(x11('xclip', ['-selection', 'clipboard', '-o']), '- [ ] first ✓\n- [x] second');

  const owner = spawn('xclip', ['-selection', 'clipboard', '-i', '-quiet', '-loops', '1'], {
    env: { ...process.env, DISPLAY: display.display }, stdio: ['pipe', 'ignore', 'ignore'],
  });
  owner.stdin.end('from another program');
  try {
    await waitFor(async () => (await value('plugin:clipboard-manager|read_text')) === 'from another program',
      { what: 'the clipboard text of xclip' });
  } finally {
    if (owner.exitCode === null) owner.kill();
  }
});

test('opener: the default handlers open URLs in the grant, files and folders; other URLs are refused', async () => {
  assert.deepEqual(await call(app, 'plugin:opener|open_url', { url: 'https://example.org/' }),
    { ok: false, error: 'Command plugin:opener|open_url not allowed by ACL' });
  assert.deepEqual(await call(app, 'plugin:opener|open_url', { url: 'http://quorvane.app/support' }),
    { ok: false, error: 'Command plugin:opener|open_url not allowed by ACL' });

  const pdf = home.write('exports/tickets one.pdf', '%PDF-1.4\n');
  assert.equal(await value('plugin:opener|open_url', { url: 'https://quorvane.app/support' }), null);
  assert.equal(await value('plugin:opener|open_path', { path: pdf }), null);
  assert.equal(await value('plugin:opener|reveal_item_in_dir', { path: pdf }), null);
  await waitFor(() => openedAddresses().length === 3, { what: 'three launches' });
  // GIO hands local files over as paths; without a file manager on the bus the folder opens.
  assert.deepEqual(openedAddresses().sort(), [home.file('exports'), pdf, 'https://quorvane.app/support'].sort());

  assert.deepEqual(await call(app, 'plugin:opener|open_path', { path: 'exports/tickets one.pdf' }),
    { ok: false, error: 'Failed to open exports/tickets one.pdf: the path is not absolute' });
  assert.deepEqual(await call(app, 'plugin:opener|open_path', { path: home.file('gone.pdf') }),
    { ok: false, error: `Failed to open ${home.file('gone.pdf')}: No such file or directory (os error 2)` });
});

test('window: a size for the maximized window, always on top, decorations, a pinned size and moves', async () => {
  await app.run(`
    window.__moves = [];
    await window.__QUORVANE_TEST__.listen('quorvane://window-moved', (e) => window.__moves.push(e.payload));
    return true;`);
  await waitFor(() => value('plugin:window|is_maximized'), { what: 'the maximized window' });
  assert.equal(await value('plugin:window|set_size', logical({ width: 640, height: 480 })), null);
  await waitFor(() => geometry() === '640x480', { what: '640x480' });
  assert.equal(await value('plugin:window|is_maximized'), false);
  assert.deepEqual(await value('plugin:window|inner_size'), { width: 640, height: 480 });

  assert.equal(await value('plugin:window|set_always_on_top', { value: true }), null);
  assert.equal(await value('plugin:window|is_always_on_top'), true);
  await waitFor(() => x11('xprop', ['-id', windowId(), '_NET_WM_STATE']).includes('_NET_WM_STATE_ABOVE'), { what: 'keep above' });

  assert.equal(await value('plugin:window|set_decorations', { value: false }), null);
  assert.equal(await value('plugin:window|is_decorated'), false);
  assert.match(x11('xprop', ['-id', windowId(), '_MOTIF_WM_HINTS']), /= 0x2, 0x[0-9a-f]+, 0x0,/);

  assert.equal(await value('plugin:window|set_resizable', { value: false }), null);
  assert.equal(await value('plugin:window|set_size', logical({ width: 400, height: 50 })), null);
  await waitFor(() => geometry() === '400x50', { what: '400x50' });
  const hints = x11('xprop', ['-id', windowId(), 'WM_NORMAL_HINTS']);
  assert.match(hints, /minimum size: 400 by 50/);
  assert.match(hints, /maximum size: 400 by 50/);
  assert.equal(await value('plugin:window|is_resizable'), false);

  assert.equal(await value('plugin:window|set_position', logical({ x: 100, y: 120 })), null);
  await waitFor(async () => {
    const moves = (await app.run('return window.__moves;')).value;
    return moves.some((m) => m.x === 100 && m.y === 120);
  }, { what: 'the moved event' });
  assert.deepEqual(await value('plugin:window|outer_position'), { x: 100, y: 120 });
  const monitor = await value('plugin:window|current_monitor');
  assert.deepEqual([monitor.position, monitor.size, monitor.scaleFactor], [{ x: 0, y: 0 }, { width: 1280, height: 800 }, 1]);

  assert.deepEqual(await call(app, 'plugin:window|set_size', { width: 400, height: 50 }), {
    ok: false, error: 'invalid type for value, expected {type: "Logical" or "Physical", data: {width, height}}',
  });
  for (const [cmd, args] of [['set_resizable', { value: true }], ['set_decorations', { value: true }],
    ['set_always_on_top', { value: false }], ['set_title_bar_style', { style: 'visible' }],
    ['set_size', logical({ width: 800, height: 600 })], ['set_focus', {}]]) {
    assert.equal(await value(`plugin:window|${cmd}`, args), null, cmd);
  }
  await waitFor(() => geometry() === '800x600', { what: 'the restored size' });
  assert.doesNotMatch(x11('xprop', ['-id', windowId(), '_NET_WM_STATE']), /_NET_WM_STATE_ABOVE/);
});

test('window: a press in the page starts a window drag that follows the pointer', async () => {
  await app.run(`
    document.addEventListener('mousedown', () => { window.__QUORVANE_TEST__.invoke('plugin:window|start_dragging'); });
    return true;`);
  const start = await value('plugin:window|outer_position');
  const inner = await value('plugin:window|inner_position');
  const grab = [inner.x + 200, inner.y + 200];
  x11('xdotool', ['mousemove', String(grab[0]), String(grab[1]), 'mousedown', '1', 'sleep', '0.3',
    'mousemove', String(grab[0] + 150), String(grab[1] + 100), 'sleep', '0.3', 'mouseup', '1']);
  await waitFor(async () => {
    const now = await value('plugin:window|outer_position');
    return now.x === start.x + 150 && now.y === start.y + 100;
  }, { what: 'the window to follow the pointer' });
});

const programPid = () => windowPid(display.display);
const alive = isAlive;

/** A second program, its window shown; it is ended whatever `body` does, so a failure leaves none behind. */
async function withProgram(body, launchHome = home) {
  const session = await launch(launchHome);
  let pid = 0;
  try {
    await waitFor(() => windowId(), { what: 'visible window' });
    pid = programPid();
    await body(session, pid);
  } finally {
    if (pid && alive(pid)) process.kill(pid, 'SIGTERM');
    await waitFor(() => !pid || !alive(pid), { what: 'the program to end', timeout: 30000 }).catch(() => process.kill(pid, 'SIGKILL'));
    await session.close();
  }
}

test('close: the window manager closes the window after the page has written what was pending', async () => {
  const pending = home.file('docs', 'pending.qvn');
  await app.storeReady();
  await app.run(`
    // The page's own close handshake writes the pending save; this one takes a while.
    window.__QUORVANE_TEST__.store.transactions.flushSave = async () => {
      await new Promise((r) => setTimeout(r, 400));
      await window.__QUORVANE_TEST__.invoke('plugin:fs|write_text_file', { path: a[0], data: '[{"text":"last edit"}]' });
      return true;
    };
    return true;`, pending);
  const pid = programPid();
  assert.ok(pid > 0);
  x11('wmctrl', ['-i', '-c', windowId()]);
  await waitFor(() => !alive(pid), { what: 'the program to end', timeout: 30000 });
  assert.equal(readFileSync(pending, 'utf8'), '[{"text":"last edit"}]');
  assert.doesNotMatch(home.log(), /did not answer the close request/);
});

test('close: a page that never answers holds an exit only for the bound; with nothing pending SIGTERM ends at once', async () => {
  const timedOut = () => (home.log().match(/did not answer the close request in time/g) ?? []).length;
  await withProgram(async (quiet, pid) => {
    await quiet.storeReady();
    await quiet.run(`window.__QUORVANE_TEST__.store.transactions.flushSave = () => new Promise(() => {}); return true;`);
    assert.equal((await call(quiet, 'plugin:process|exit', { code: 0 })).ok, true);
    assert.ok(alive(pid), 'still waiting for the page');
    // It ends once the bound has run out, and says so.
    await waitFor(() => !alive(pid), { what: 'the bound', timeout: 30000 });
    assert.equal(timedOut(), 1);
  });

  await withProgram(async (plain, pid) => {
    await call(plain, 'show_window');
    process.kill(pid, 'SIGTERM');
    await waitFor(() => !alive(pid), { what: 'the program to end', timeout: 30000 });
    assert.equal(timedOut(), 1, 'the page answered at once: the bound did not run out');
  });
});

test('restart: the page writes what is pending before the program starts again', async () => {
  const flushed = home.file('docs', 'before-restart.qvn');
  await withProgram(async (session, pid) => {
    await session.storeReady();
    await session.run(`
      window.__QUORVANE_TEST__.store.transactions.flushSave = async () => {
        await window.__QUORVANE_TEST__.invoke('plugin:fs|write_text_file', { path: a[0], data: '[]' });
        return true;
      };
      return true;`, flushed);
    const starts = () => (home.log().match(/Setup completed successfully/g) ?? []).length;
    const before = starts();
    // The program may replace itself before its answer reaches the driver: a lost answer is no failure.
    const answer = call(session, 'plugin:process|restart').catch((error) => {
      if (!/unknown error|invalid session id/.test(String(error))) throw error;
      return { ok: true, lost: String(error) };
    });
    await waitFor(() => starts() > before, { what: 'the restarted program', timeout: 30000 });
    assert.equal((await answer).ok, true);
    assert.equal(readFileSync(flushed, 'utf8'), '[]');
    assert.ok(alive(pid), 'the same process runs the new program');
  });
});

// Runs once the first program has ended: a second one would hand over to it.
test('window: at scale 2 getters answer physical pixels and setters take either unit', async () => {
  await withProgram(async (scaled) => {
    const get = async (cmd, args) => (await call(scaled, `plugin:window|${cmd}`, args)).value;
    assert.equal(await get('scale_factor'), 2);
    await get('set_size', logical({ width: 400, height: 50 }));
    await waitFor(() => geometry() === '800x100', { what: 'X geometry 800x100' });
    assert.deepEqual(await get('inner_size'), { width: 800, height: 100 });
    await get('set_size', { value: { type: 'Physical', data: { width: 1000, height: 600 } } });
    await waitFor(() => geometry() === '1000x600', { what: 'X geometry 1000x600' });
    await get('set_position', { value: { type: 'Physical', data: { x: 200, y: 100 } } });
    await waitFor(async () => JSON.stringify(await get('outer_position')) === '{"x":200,"y":100}', { what: 'the position' });
    const monitor = await get('current_monitor');
    assert.deepEqual([monitor.size, monitor.scaleFactor], [{ width: 1280, height: 800 }, 2]);
  }, { ...home, env: { ...home.env, GDK_SCALE: '2' } });
});
