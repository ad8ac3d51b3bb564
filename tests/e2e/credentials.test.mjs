// The MQTT password through the real program: it lives in the desktop's
// Secret Service (a gnome-keyring of the test's own on a private session
// bus), never in configuration.json or a log file; without a Secret Service
// it is kept for the session only and the user is told.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';

const RIG = resolve('tests/rigs/secret-service.sh');
const KEY = ['app', 'com.quorvane', 'key', 'printing.mqtt.auth.password'];
const OLD = 'old-secret-4711';

let display;
before(async () => {
  display = await startDisplay();
});
after(() => display?.stop());

/** A private session bus, with a keyring or with no Secret Service; stopped by closing its input. */
async function startBus(home, mode) {
  const bus = spawn(RIG, [mode, 'sh', '-c', 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'], {
    env: home.env,
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  let out = '';
  bus.stdout.on('data', (d) => (out += d));
  const address = await waitFor(() => out.includes('\n') && out.split('\n')[0], { what: `${mode} session bus` });
  home.env.DBUS_SESSION_BUS_ADDRESS = address;
  return {
    address,
    async stop() {
      bus.stdin.end();
      await new Promise((r) => (bus.exitCode !== null ? r() : bus.once('exit', r)));
    },
  };
}

function programPid() {
  const env = { ...process.env, DISPLAY: display.display };
  const window = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$'], { env, encoding: 'utf8' });
  const id = window.stdout.trim().split('\n')[0];
  return Number(spawnSync('xdotool', ['getwindowpid', id], { env, encoding: 'utf8' }).stdout.trim());
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** Ends the session and waits for the program to be gone, so that a later launch is a first one. */
async function closeProgram(app) {
  const pid = await waitFor(() => programPid() || false, { what: 'the program window' });
  await app.close();
  await waitFor(() => !alive(pid), { what: 'the program to end' });
}

function keyringLookup(home) {
  const r = spawnSync('secret-tool', ['lookup', ...KEY], { env: home.env, encoding: 'utf8' });
  return r.status === 0 ? r.stdout : null;
}

/** An older settings file that still holds the password in clear. */
function writeOlderSettings(home) {
  mkdirSync(dirname(home.settingsFile), { recursive: true });
  const mqtt = { brokerUrl: 'mqtt://127.0.0.1:1883', topic: 'todos/print', auth: { username: 'alice', password: OLD } };
  writeFileSync(home.settingsFile, JSON.stringify({ printing: { value: { mode: 'mqtt', mqtt } } }, null, 2));
}

const settingsText = (home) => readFileSync(home.settingsFile, 'utf8');

function logTexts(home) {
  if (!existsSync(home.logFolder)) return '';
  return readdirSync(home.logFolder).map((name) => readFileSync(join(home.logFolder, name), 'utf8')).join('\n');
}

/** The password in the page's live settings; undefined until the page has loaded them. */
async function livePassword(app) {
  try {
    const reply = await app.run(`const c = window.__QUORVANE_TEST__?.store?.configuration;
      return c?.isConfigLoaded ? c.config.printing.mqtt.auth?.password ?? null : undefined;`);
    return reply.ok ? reply.value : undefined;
  } catch {
    return undefined;
  }
}

async function pageText(app) {
  const reply = await app.run('return document.body.textContent;');
  return reply.ok ? reply.value : '';
}

test('a password in an older settings file moves into the keyring and comes back from it', async () => {
  const home = makeHome(display.display);
  const bus = await startBus(home, 'keyring');
  let app;
  try {
    writeOlderSettings(home);
    app = await launch(home);
    await waitFor(() => keyringLookup(home) === OLD, { what: 'the password in the keyring' });
    await waitFor(() => !settingsText(home).includes(OLD), { what: 'the settings file without the password' });
    const stored = JSON.parse(settingsText(home));
    assert.deepEqual(stored.printing.value.mqtt.auth, { username: 'alice' });
    assert.equal(await livePassword(app), OLD);

    // A changed password reaches the keyring only.
    const changed = await app.run(`
      const c = window.__QUORVANE_TEST__.store.configuration;
      c.updatePrintingMqtt({ auth: { username: 'alice', password: 'new-secret-0815' } });
      await c.secretsSettled();`);
    assert.equal(changed.ok, true, changed.error);
    await waitFor(() => keyringLookup(home) === 'new-secret-0815', { what: 'the new password in the keyring' });
    await closeProgram(app);
    app = undefined;

    app = await launch(home);
    await waitFor(async () => (await livePassword(app)) === 'new-secret-0815', { what: 'the password merged at load' });
    await closeProgram(app);
    app = undefined;
    for (const secret of [OLD, 'new-secret-0815']) {
      assert.ok(!settingsText(home).includes(secret), 'configuration.json holds no password');
      assert.ok(!logTexts(home).includes(secret), 'no log file holds the password');
    }
  } finally {
    await app?.close();
    await bus.stop();
    home.remove();
  }
});

test('without a Secret Service the password is kept for the session only and the user is told', async () => {
  const home = makeHome(display.display);
  const bus = await startBus(home, 'none');
  let app;
  try {
    writeOlderSettings(home);
    app = await launch(home);
    await waitFor(async () => (await pageText(app)).includes('The MQTT password is kept for this session only'), {
      what: 'the notice',
    });
    assert.ok((await pageText(app)).includes('The system keyring could not store it: '));
    assert.equal(await livePassword(app), OLD);

    const changed = await app.run(`
      const c = window.__QUORVANE_TEST__.store.configuration;
      c.updatePrintingMqtt({ auth: { username: 'alice', password: 'typed-secret-42' } });
      await c.secretsSettled();`);
    assert.equal(changed.ok, true, changed.error);
    await waitFor(() => settingsText(home).includes('"alice"') && !settingsText(home).includes(OLD), {
      what: 'the printing entry written without the password',
    });
    assert.equal(await livePassword(app), 'typed-secret-42');
    await closeProgram(app);
    app = undefined;
    for (const secret of [OLD, 'typed-secret-42']) {
      assert.ok(!settingsText(home).includes(secret), 'configuration.json holds no password');
      assert.ok(!logTexts(home).includes(secret), 'no log file holds the password');
    }
  } finally {
    await app?.close();
    await bus.stop();
    home.remove();
  }
});
