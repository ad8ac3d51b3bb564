// The running program against bad input on its instance socket and the loss of
// its web process: it keeps answering, later launches still hand over and only
// ask for focus, and a page whose process ended comes back with its document
// as last saved.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { createConnection } from 'node:net';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { documentText, idOf, rowStates as outlineRowStates, rowTexts as outlineRowTexts } from './outline.mjs';
import { attach, startDisplay, makeHome, launch, runProgram, waitFor, windowPid, windowVisible } from './harness.mjs';

// The longest hand-over line the running program accepts.
const MAX_HAND_OVER_BYTES = 8 << 20;

let display;
let home;
let app;
let socketPath;
// Sessions whose page process ended; closed at the end.
const ended = [];

const rowTexts = () => outlineRowTexts(app);
const rowStates = () => outlineRowStates(app);

async function openByLaunch(file, firstRow) {
  const later = runProgram(home, [file]);
  assert.equal(later.status, 0, later.stderr);
  await waitFor(() => rowStates().then((s) => s[firstRow] === 'selected'), { what: `${firstRow} selected` });
}

/** Sends bytes on the instance socket and resolves with the one-line answer ('' when there is none). */
function answerTo(bytes) {
  return new Promise((resolve) => {
    let reply = '';
    const socket = createConnection({ path: socketPath });
    socket.on('data', (data) => {
      reply += data;
      if (reply.includes('\n')) socket.destroy();
    });
    socket.on('error', () => undefined);
    socket.on('close', () => resolve(reply.split('\n')[0]));
    socket.write(bytes, () => socket.end());
  });
}

function idleConnection() {
  return new Promise((resolve) => {
    const socket = createConnection({ path: socketPath }, () => resolve(socket));
    socket.on('error', () => undefined);
  });
}

/** Sends one byte every 300 ms until the program closes the connection. */
function trickler(stops) {
  const socket = createConnection({ path: socketPath });
  socket.on('error', () => undefined);
  const line = '{"args":["quorvane"],"cwd":"/"}\n';
  let at = 0;
  const timer = setInterval(() => {
    if (socket.destroyed || at >= line.length) return clearInterval(timer);
    socket.write(line[at++]);
  }, 300);
  socket.on('close', () => clearInterval(timer));
  stops.push(() => {
    clearInterval(timer);
    socket.destroy();
  });
}

/** Process ids below pid, children first. */
function descendants(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const status = readFileSync(`/proc/${entry}/status`, 'utf8');
      parents.set(Number(entry), Number(/^PPid:\s+(\d+)/m.exec(status)[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, of] of parents) {
      if (of !== parent) continue;
      found.push(child);
      walk(child);
    }
  };
  walk(pid);
  return found;
}

function webProcesses(pid) {
  return descendants(pid).filter((child) => {
    try {
      return readFileSync(`/proc/${child}/comm`, 'utf8').startsWith('WebKitWebProces');
    } catch {
      return false;
    }
  });
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  // A folder left where the socket goes, in the program's own private folder.
  const folder = join(home.XDG_RUNTIME_DIR, 'com.quorvane');
  mkdirSync(join(folder, 'instance.sock', 'inside'), { recursive: true, mode: 0o700 });
  socketPath = join(folder, 'instance.sock');
  app = await launch(home);
  await waitFor(() => windowVisible(display.display), { what: 'the window' });
});

after(async () => {
  for (const session of ended) await session.close();
  await app?.close();
  display?.stop();
  home?.remove();
});

test('what stood in the socket\'s place is removed, and the log says so', async () => {
  await waitFor(() => home.log().includes(`Removed ${socketPath}, which stood where the socket goes`), {
    what: 'the repair in the log',
  });
  assert.match(home.log('Quorvane.log'), /\[WARN\] Removed .*instance\.sock, which stood where the socket goes/);
});

test('100 rounds of bad input on the instance socket leave one program answering', async () => {
  const deep = `{"args":${'['.repeat(100000)}${']'.repeat(100000)},"cwd":"/"}\n`;
  const tooLong = Buffer.alloc(MAX_HAND_OVER_BYTES + 16, 0x20);
  const stops = [];
  try {
    for (let round = 0; round < 100; round++) {
      const idle = await Promise.all(Array.from({ length: 40 }, idleConnection));
      trickler(stops);
      const [toDeep, toLong, toGood] = await Promise.all([
        answerTo(deep),
        answerTo(tooLong),
        answerTo('{"args":["quorvane"],"cwd":"/"}\n'),
      ]);
      assert.equal(toDeep, 'refused: the hand-over could not be read', `round ${round}`);
      assert.match(toLong, /^refused: /, `round ${round}`);
      assert.equal(toGood, 'ok', `round ${round}`);
      for (const socket of idle) socket.destroy();
    }
  } finally {
    for (const stop of stops) stop();
  }
  const file = home.write('docs/after.qvn', documentText(['After']));
  await openByLaunch(file, 'After');
  assert.deepEqual(await app.invoke('get_startup_file'), { ok: true, value: null });
  assert.equal(windowVisible(display.display), true);
});

test('a later launch only asks for focus: a minimised window stays minimised', async () => {
  const minimised = () => app.invoke('plugin:window|is_minimized').then((r) => r.value === true);
  const id = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$'], { env: home.env, encoding: 'utf8' }).stdout.trim().split('\n')[0];
  spawnSync('xdotool', ['windowminimize', id], { env: home.env });
  await waitFor(minimised, { what: 'the window minimised' });

  const file = home.write('docs/later.qvn', documentText(['Later']));
  await openByLaunch(file, 'Later');
  assert.equal(await minimised(), true, 'the window was not restored');
  assert.equal(windowVisible(display.display), false);

  assert.equal((await app.invoke('plugin:window|set_focus')).ok, true);
  await waitFor(() => windowVisible(display.display), { what: 'the window restored' });
});

test('when the web process is killed the document is back as last saved, with a notice', async () => {
  const file = home.write('docs/crash.qvn', documentText(['Alpha', 'Beta']));
  await openByLaunch(file, 'Alpha');
  await app.keys('enter');
  await app.editing('Alpha');
  await app.keys('end', ' kept');
  const savedText = () => JSON.parse(readFileSync(file, 'utf8')).find((item) => item.id === idOf('Alpha')).text;
  await waitFor(() => savedText().includes('kept'), { what: 'the typing saved' });

  const pid = windowPid(display.display);
  assert.ok(pid > 0, 'the program\'s pid');
  const inspector = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').find((v) => v.startsWith('WEBKIT_INSPECTOR_SERVER=')).split('=')[1];
  const killed = webProcesses(pid);
  assert.ok(killed.length > 0, 'a web process below the program');
  for (const child of killed) process.kill(child, 'SIGKILL');

  const toast = async () => {
    const reply = await app.run(`return [...document.querySelectorAll('.kit-toast__title')].map((e) => e.textContent);`);
    return (reply.value ?? []).includes('The window stopped unexpectedly and was reloaded');
  };
  // The driver's session ended with the page's process; a new one attaches to the program.
  await waitFor(() => home.log().includes('Web process ended'), { what: 'the host to see the page end' });
  ended.push(app);
  app = await attach(home, inspector);
  await waitFor(toast, { what: 'the notice of the reload' });
  await waitFor(() => rowTexts().then((texts) => texts.length === 2), { what: 'the document reopened' });
  const saved = savedText();
  assert.ok(saved.includes('kept'), 'nothing saved was lost');
  assert.deepEqual(await rowTexts(), [saved, 'Beta']);
  assert.ok(!killed.some((child) => webProcesses(pid).includes(child)), 'a new web process serves the page');
  assert.match(home.log(), /The page stopped; reopening ".*crash\.qvn" as last saved/);
  await app.screenshot('instance-page-recovered');
});
