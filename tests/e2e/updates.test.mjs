// Updates through the real program against a local HTTPS update server: a CA and a minisign
// key pair made for the run, channel manifests, and the program built under another version
// as the package. The program runs from a copy that the update replaces; after the restart a
// second driver attaches to the same process, now the new build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, readFileSync, readdirSync, readlinkSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { BINARY, attach, installFakeOpener, isAlive, launch, makeHome, startDisplay, steady, waitFor, windowPid } from './harness.mjs';

const RIG = resolve('tests/updates');
const NEXT_BINARY = resolve(process.env.QUORVANE_NEXT_BINARY ?? join(dirname(BINARY), 'quorvane-next'));
const CURRENT = '0.8.5';
const NEXT = '0.9.0-beta.1';
const NOTES = 'Faster printing.';

let display;
let home;
let rig;
let server;
let base;
let program;
let document;
let app;
let opened;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');
const item = (name, position) => ({
  id: idOf(name), parent_id: 'root', position, text: name, finished: false, finishedAt: null,
  createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});

const rigFile = (name) => join(rig, name);
const setRoutes = (routes) => writeFileSync(rigFile('routes.json'), JSON.stringify(routes));
const requested = () => (existsSync(rigFile('requests.log')) ? readFileSync(rigFile('requests.log'), 'utf8').split('\n').filter(Boolean) : []);
const count = (text, part) => text.split(part).length - 1;

function sign(name) {
  const r = spawnSync('bash', [join(RIG, 'sign.sh'), rigFile('update.key'), rigFile(name)], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

const page = (body, ...args) => app.run(body, ...args).then((r) => {
  if (!r.ok) throw new Error(r.error);
  return r.value;
});

/** The toasts shown (not closing): title, description, action label and state, phase line. */
const toasts = () =>
  page(`return [...document.querySelectorAll('.kit-toast:not([data-ending-style])')].map((t) => {
    const action = t.querySelector('.kit-toast__action');
    return {
      title: t.querySelector('.kit-toast__title')?.textContent,
      description: t.querySelector('.kit-toast__description')?.textContent,
      action: action ? [action.textContent, action.disabled] : null,
      phase: t.querySelector('.update-toast__phase')?.textContent ?? null,
    };
  });`);

async function clickOn(selector, text = '') {
  const at = await steady(
    () => page(`const e = [...document.querySelectorAll(a[0])].find((e) => e.textContent.includes(a[1]));
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`, selector, text),
    { what: `${selector} "${text}"` },
  );
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

async function checkFromCommandMenu() {
  await app.keys('ctrl+k');
  await waitFor(() => page(`return document.activeElement?.placeholder === 'Type a command or search...';`), { what: 'the command menu' });
  await app.keys('check for updates');
  await waitFor(() => page(`return document.querySelector('.command-menu__row[data-highlighted]')?.getAttribute('aria-label') === 'Check for Updates';`),
    { what: '"Check for Updates" highlighted' });
  await app.keys('enter');
}

const storedChannel = () => {
  try {
    return JSON.parse(readFileSync(home.settingsFile, 'utf8')).updateChannel?.value;
  } catch {
    return undefined;
  }
};

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  opened = installFakeOpener(home);
  rig = home.file('rig');
  assert.equal(spawnSync('bash', [join(RIG, 'make-keys.sh'), rig]).status, 0, 'the test keys');

  // The package, and the same bytes with one of them changed.
  copyFileSync(NEXT_BINARY, rigFile('package'));
  const tampered = readFileSync(NEXT_BINARY);
  tampered[tampered.length >> 1] ^= 0xff;
  writeFileSync(rigFile('tampered'), tampered);
  const signature = sign('package');

  server = spawn('/usr/bin/python3', [join(RIG, 'update_server.py'), '--routes', rigFile('routes.json'), '--cert', rigFile('server.pem'),
    '--key', rigFile('server.key'), '--port-file', rigFile('ports'), '--log', rigFile('requests.log')], { stdio: 'ignore' });
  setRoutes({});
  await waitFor(() => existsSync(rigFile('ports')), { what: 'the update server' });
  base = `https://127.0.0.1:${readFileSync(rigFile('ports'), 'utf8').split(' ')[0]}`;
  const entry = { 'linux-x86_64': { url: `${base}/package`, signature } };
  writeFileSync(rigFile('stable.json'), JSON.stringify({ version: CURRENT, platforms: entry }));
  writeFileSync(rigFile('beta.json'), JSON.stringify({ version: NEXT, notes: NOTES, pub_date: '2025-06-01T12:00:00Z', platforms: entry }));
  // Paced, so that the download takes a while and comes in many chunks.
  const paced = { piece: 262144, pause_ms: 20 };
  setRoutes({
    '/darwin-universal.json': { file: 'stable.json' },
    '/beta.darwin-universal.json': { file: 'beta.json' },
    '/package': { file: 'tampered', ...paced },
  });

  Object.assign(home.env, {
    QUORVANE_TEST_UPDATE_URL: base,
    QUORVANE_TEST_UPDATE_PUBKEY: readFileSync(rigFile('update.pub.b64'), 'utf8'),
    QUORVANE_TEST_UPDATE_CA: rigFile('ca.pem'),
  });
  program = home.write('app/quorvane', '');
  copyFileSync(BINARY, program);
  chmodSync(program, 0o755);
  document = home.write('docs/plan.qvn', JSON.stringify([item('Alpha', 'a0'), item('Beta', 'a1')]));
  app = await launch(home, { binary: program, args: [document] });
});

after(async () => {
  const pid = display ? windowPid(display.display) : 0;
  if (pid) {
    process.kill(pid, 'SIGTERM');
    await waitFor(() => !isAlive(pid), { what: 'the program to end' }).catch(() => process.kill(pid, 'SIGKILL'));
  }
  await app?.close();
  server?.kill();
  display?.stop();
  home?.remove();
});

test('on the stable channel the check at start is silent and "Check for Updates" says "Up to Date"', async () => {
  await waitFor(() => home.log().includes('ℹ️ UPDATER - No update available'), { what: 'the check at start' });
  assert.deepEqual(requested(), ['/darwin-universal.json']);
  assert.deepEqual(await toasts(), []);

  await checkFromCommandMenu();
  const shown = await waitFor(() => toasts().then((t) => t.length > 0 && t), { what: 'the answer of the manual check' });
  assert.deepEqual(shown, [{
    title: 'Up to Date', description: 'You are using the latest version of the application.', action: null, phase: null,
  }]);
  await app.screenshot('updates-up-to-date');
  await waitFor(() => toasts().then((t) => t.length === 0), { what: 'the toast to close by itself' });
});

test('the beta channel chosen in the settings offers the newer version, with its notes', async () => {
  await app.keys('ctrl+,');
  await clickOn('.settings-dialog .kit-settings-row [role=combobox]', 'Stable');
  await clickOn('[role=option]', 'Beta');
  await waitFor(() => storedChannel() === 'beta', { what: 'the beta channel in configuration.json' });
  await app.keys('escape');
  await waitFor(() => page(`return !document.querySelector('.settings-dialog');`), { what: 'the settings to close' });

  // The application menu's entry.
  await clickOn('[data-icon=bars]');
  await clickOn('.kit-menu-entry', 'Check for Updates');
  const shown = await waitFor(() => toasts().then((t) => t.length > 0 && t), { what: 'the offer' });
  assert.deepEqual(shown, [{
    title: 'Update Available',
    description: `Version ${NEXT} is available. Update now to get the latest features and improvements.`,
    action: ['Install & Restart', false],
    phase: null,
  }]);
  assert.equal(requested().at(-1), '/beta.darwin-universal.json');
  await clickOn('.update-toast__whats-new', "See what's new");
  await waitFor(() => opened().includes('https://quorvane.app/support/changelog'), { what: 'the changelog opened' });
  assert.deepEqual(await page(`return await window.__QUORVANE_TEST__.invoke('check_for_update', { target: 'linux-x86_64' });`),
    { version: NEXT, date: '2025-06-01 12:00:00.0 +00:00:00', body: NOTES, available: true });
  await app.screenshot('updates-available');
});

test('a package that fails its signature leaves the program alone and the offer ready again', async () => {
  const before = readFileSync(program);
  await clickOn('.kit-toast__action', 'Install & Restart');
  await waitFor(() => toasts().then((t) => t[0]?.action?.[1] === true), { what: 'the installation to start' });
  await waitFor(() => toasts().then((t) => t[0]?.action?.[0] === 'Install & Restart' && t[0].action[1] === false && t[0].phase === null),
    { what: 'the offer ready again' });
  assert.match(home.log(), /❌ UPDATER - Installation error: the signature does not match the downloaded file/);
  assert.ok(readFileSync(program).equals(before), 'the program is unchanged');
  assert.deepEqual(readdirSync(dirname(program)), ['quorvane']);
  await clickOn('.kit-toast__close');
  await waitFor(() => toasts().then((t) => t.length === 0), { what: 'the toast closed' });
});

test('the update downloads to the last byte, replaces the program and restarts into it with the document and what was typed', async () => {
  setRoutes({
    '/darwin-universal.json': { file: 'stable.json' },
    '/beta.darwin-universal.json': { file: 'beta.json' },
    '/package': { file: 'package', piece: 262144, pause_ms: 20 },
  });
  const pid = windowPid(display.display);
  const inspector = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').find((v) => v.startsWith('WEBKIT_INSPECTOR_SERVER=')).split('=')[1];
  // The download's events, kept by the page and written to a file as the page writes what is
  // pending before the restart.
  const events = home.file('events.json');
  await page(`const t = window.__QUORVANE_TEST__;
    window.__updateEvents = [];
    await t.listen('update-download-event', (e) => window.__updateEvents.push(e.payload));
    const flush = t.store.transactions.flushSave.bind(t.store.transactions);
    t.store.transactions.flushSave = async () => {
      const flushed = await flush();
      await t.invoke('plugin:fs|write_text_file', { path: a[0], data: JSON.stringify(window.__updateEvents) });
      return flushed;
    };
    return true;`, events);

  await checkFromCommandMenu();
  await waitFor(() => toasts().then((t) => t[0]?.title === 'Update Available'), { what: 'the offer' });
  // Typed into the first item, still being edited when the update starts.
  await app.keys('enter');
  await waitFor(() => page(`return !!document.activeElement?.closest('.editor');`), { what: 'the editor' });
  await app.keys('end', ' and more');
  await clickOn('.kit-toast__action', 'Install & Restart');
  const downloading = await waitFor(() => toasts().then((t) => t[0]?.action?.[1] === true && t[0]), { what: 'the download' });
  assert.deepEqual([downloading.action[0], downloading.phase], ['Downloading update', 'Downloading update...']);
  await app.screenshot('updates-downloading');

  const quietChecks = count(home.log(), 'ℹ️ UPDATER - No update available');
  const starts = () => count(home.log(), '🏁 APP - Setup completed successfully');
  await waitFor(() => starts() === 2, { what: 'the restart', timeout: 120000 });

  // Every byte announced arrived, in order: Started, the chunks, Finished.
  const seen = JSON.parse(readFileSync(events, 'utf8'));
  const size = statSync(NEXT_BINARY).size;
  assert.deepEqual(seen[0], { event: 'Started', data: { content_length: size } });
  assert.deepEqual(seen.at(-1), { event: 'Finished' });
  const chunks = seen.slice(1, -1);
  assert.ok(chunks.length > 1 && chunks.every((e) => e.event === 'Progress'), JSON.stringify(seen.slice(0, 3)));
  assert.equal(chunks.reduce((sum, e) => sum + e.data.chunk_length, 0), size);

  // The same process runs the new program, installed whole with the old file's mode.
  assert.ok(readFileSync(program).equals(readFileSync(NEXT_BINARY)), 'the program is the package');
  assert.equal(statSync(program).mode & 0o777, 0o755);
  assert.deepEqual(readdirSync(dirname(program)), ['quorvane']);
  await waitFor(() => windowPid(display.display) === pid, { what: 'the window of the same process' });
  assert.equal(readlinkSync(`/proc/${pid}/exe`), program);
  assert.match(readFileSync(document, 'utf8'), /"text":"Alpha and more"/);

  const restarted = await attach(home, inspector);
  try {
    assert.equal((await restarted.run(`return await window.__QUORVANE_TEST__.invoke('plugin:app|version');`)).value, NEXT);
    const rows = () => restarted.run(`return [...document.querySelectorAll('.item-container .editor')].map((e) => e.textContent);`).then((r) => r.value);
    await waitFor(() => rows().then((r) => r?.join() === 'Alpha and more,Beta'), { what: 'the document open again' });
    // The new build's own check at start finds nothing newer.
    await waitFor(() => count(home.log(), 'ℹ️ UPDATER - No update available') === quietChecks + 1, { what: 'the check of the new build' });
    await restarted.screenshot('updates-restarted');
  } finally {
    await restarted.close();
  }
});
