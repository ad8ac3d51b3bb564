// Drives the real program for end-to-end tests: a private X display with a
// window manager, temporary HOME and XDG folders, and WebKitWebDriver.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readFileSync, chmodSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

export const BINARY = resolve(process.env.QUORVANE_BINARY ?? 'build/test/quorvane');
export const OUTPUT = resolve('tests/e2e/output');

const processes = new Set();

function track(child) {
  processes.add(child);
  child.on('exit', () => processes.delete(child));
  return child;
}

export async function waitFor(check, { timeout = 15000, interval = 50, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

function freePort() {
  return new Promise((res, rej) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => res(port));
    });
    server.on('error', rej);
  });
}

/** An Xvfb display with openbox. */
export async function startDisplay() {
  let number = 90 + Math.floor(Math.random() * 400);
  while (existsSync(`/tmp/.X11-unix/X${number}`) || existsSync(`/tmp/.X${number}-lock`)) number++;
  const display = `:${number}`;
  const xvfb = track(spawn('Xvfb', [display, '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], { stdio: 'ignore' }));
  await waitFor(() => existsSync(`/tmp/.X11-unix/X${number}`), { what: 'Xvfb' });
  const wm = track(spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' }));
  await sleep(300);
  return {
    display,
    stop() {
      wm.kill();
      xvfb.kill();
    },
  };
}

/** Temporary HOME and XDG folders; the environment a program run should get. */
export function makeHome(display) {
  const root = mkdtempSync(join(tmpdir(), 'quorvane-e2e-'));
  const dirs = {
    HOME: join(root, 'home'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_STATE_HOME: join(root, 'state'),
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_RUNTIME_DIR: join(root, 'runtime'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  chmodSync(dirs.XDG_RUNTIME_DIR, 0o700);
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    DISPLAY: display,
    NO_AT_BRIDGE: '1',
    WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    LIBGL_ALWAYS_SOFTWARE: '1',
    ...dirs,
  };
  return {
    root,
    env,
    ...dirs,
    logFolder: join(dirs.XDG_STATE_HOME, 'com.quorvane', 'logs'),
    settingsFile: join(dirs.XDG_DATA_HOME, 'com.quorvane', 'configuration.json'),
    log(name = 'logs.log') {
      const file = join(this.logFolder, name);
      return existsSync(file) ? readFileSync(file, 'utf8') : '';
    },
    file(...parts) {
      return join(root, ...parts);
    },
    write(relative, text) {
      const file = join(root, relative);
      mkdirSync(resolve(file, '..'), { recursive: true });
      writeFileSync(file, text);
      return file;
    },
    remove() {
      rmSync(root, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    },
  };
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json();
  if (json.value && json.value.error) {
    throw new Error(`WebDriver ${method} ${path}: ${json.value.error}: ${json.value.message}`);
  }
  return json.value;
}

/** Starts the program through WebKitWebDriver; returns a session. */
export async function launch(home, { args = [], cwd } = {}) {
  const port = await freePort();
  const driver = track(spawn('WebKitWebDriver', [`--port=${port}`], {
    env: home.env,
    cwd: cwd ?? home.root,
    stdio: ['ignore', 'pipe', 'pipe'],
  }));
  let output = '';
  driver.stdout.on('data', (d) => (output += d));
  driver.stderr.on('data', (d) => (output += d));
  const base = `http://127.0.0.1:${port}`;
  await waitFor(async () => {
    try {
      const status = await request(base, 'GET', '/status');
      return status && status.ready;
    } catch {
      return false;
    }
  }, { what: 'WebKitWebDriver' });
  const created = await request(base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: BINARY, args: ['--automation', ...args] },
      },
    },
  });
  const id = created.sessionId;
  const session = {
    id,
    base,
    output: () => output,
    /** Runs an async script in the page: the last argument is the callback. */
    async run(body, ...scriptArgs) {
      return request(base, 'POST', `/session/${id}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          (async (...a) => { ${body} })(...Array.from(arguments).slice(0, -1))
            .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`,
        args: scriptArgs,
      });
    },
    /** Calls a host command from the page; resolves with {ok, value} or {ok:false, error}. */
    async invoke(cmd, args = {}) {
      await waitFor(() => this.run('return !!window.__QUORVANE_TEST__;').then((r) => r.ok && r.value), { what: 'page bridge' });
      const reply = await this.run(
        `return await window.__QUORVANE_TEST__.invoke(a[0], a[1])
           .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));`,
        cmd, args);
      return reply.ok ? reply.value : reply;
    },
    async screenshot(name) {
      const png = await request(base, 'GET', `/session/${id}/screenshot`);
      mkdirSync(OUTPUT, { recursive: true });
      writeFileSync(join(OUTPUT, `${name}.png`), Buffer.from(png, 'base64'));
    },
    async close() {
      try {
        await request(base, 'DELETE', `/session/${id}`);
      } catch {
        // the program may already have ended
      }
      driver.kill();
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.once('exit', r)));
    },
  };
  return session;
}

/** Runs the program directly (no WebDriver), e.g. as a later launch. */
export function runProgram(home, args, { cwd, timeout = 15000 } = {}) {
  return spawnSync(BINARY, args, { env: home.env, cwd: cwd ?? home.root, timeout, encoding: 'utf8' });
}

export function windowVisible(display) {
  const r = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
  return r.status === 0 && r.stdout.trim().length > 0;
}

export function stopAll() {
  for (const child of processes) child.kill('SIGKILL');
}

process.on('exit', stopAll);
