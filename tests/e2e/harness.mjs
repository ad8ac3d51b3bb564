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

/** Polls `check` until it answers a truthy value; `what` names it in the time-out error (a function is read then). */
export async function waitFor(check, { timeout = 15000, interval = 50, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? await what() : what}`);
    await sleep(interval);
  }
}

/**
 * What read() gives once it gives the same twice in a row (a point on the page that no longer
 * moves: columns slide, popups are placed after they appear).
 */
export async function steady(read, { what = 'a steady value', timeout } = {}) {
  let last = null;
  return waitFor(async () => {
    const now = await read();
    const same = now !== null && now !== undefined && JSON.stringify(now) === JSON.stringify(last);
    last = now;
    return same && now;
  }, { what, timeout });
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

/** Waits for the first line a stream gives. */
function firstLine(stream, child, what) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), 15000);
    stream.on('data', (data) => {
      text += data;
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      resolve(text.trim());
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what}: ended with status ${code}`));
    });
  });
}

const WINDOW_MANAGER_ATTEMPTS = 5;

/** An Xvfb display with openbox, of the given screen size. */
export async function startDisplay({ screen = '1280x800x24' } = {}) {
  // Xvfb picks a free display and names it once it takes connections.
  const xvfb = track(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  }));
  const display = `:${await firstLine(xvfb.stdio[3], xvfb, 'Xvfb')}`;
  const env = { ...process.env, DISPLAY: display };
  let wm;
  const stop = () => {
    wm?.kill();
    xvfb.kill();
  };
  // Maximizing, keeping above and moving need the window manager: wait until it has taken the screen.
  // On a loaded machine openbox now and then ends at once with status 1 and no word: it is started again.
  try {
    for (let attempt = 1; ; attempt++) {
      wm = track(spawn('openbox', [], { env, stdio: 'ignore' }));
      const running = wm;
      const took = await waitFor(
        () => running.exitCode !== null ? 'ended' : spawnSync('wmctrl', ['-m'], { env, stdio: 'ignore' }).status === 0,
        { what: 'the window manager' });
      if (took === true) break;
      if (attempt === WINDOW_MANAGER_ATTEMPTS) throw new Error(`the window manager ended with status ${running.exitCode}, ${attempt} times`);
    }
  } catch (error) {
    stop();
    throw error;
  }
  return { display, stop };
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
    // The check at start asks a loopback port that refuses, never the real update server.
    QUORVANE_TEST_UPDATE_URL: 'https://127.0.0.1:1',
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

/**
 * A desktop entry standing in for the browser, the PDF viewer and the file manager of the
 * temporary home: it writes each address it is given to a file. Returns the reader of the
 * addresses, in the order they were opened.
 */
export function installFakeOpener(home) {
  const opened = home.file('opened.txt');
  const script = home.write('bin/fake-open', `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(script, 0o755);
  home.write('data/applications/fake-open.desktop',
    `[Desktop Entry]\nType=Application\nName=Fake opener\nExec=${script} %u\nMimeType=x-scheme-handler/https;inode/directory;application/pdf;\n`);
  home.write('config/mimeapps.list',
    '[Default Applications]\nx-scheme-handler/https=fake-open.desktop\ninode/directory=fake-open.desktop\napplication/pdf=fake-open.desktop\n');
  return () => (existsSync(opened) ? readFileSync(opened, 'utf8').trim().split('\n') : []);
}

/** WebDriver key values. */
export const KEYS = {
  enter: '\uE007',
  escape: '\uE00C',
  tab: '\uE004',
  shift: '\uE008',
  ctrl: '\uE009',
  alt: '\uE00A',
  backspace: '\uE003',
  delete: '\uE017',
  home: '\uE011',
  end: '\uE010',
  up: '\uE013',
  down: '\uE015',
  left: '\uE012',
  right: '\uE014',
  f1: '\uE031',
  f2: '\uE032',
  space: ' ',
};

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

/** A WebKitWebDriver on a free port, with the given arguments; resolves once it is ready. */
async function startDriver(home, driverArgs, cwd) {
  const port = await freePort();
  const driver = track(spawn('WebKitWebDriver', [`--port=${port}`, ...driverArgs], {
    env: home.env,
    cwd: cwd ?? home.root,
    stdio: ['ignore', 'pipe', 'pipe'],
  }));
  const log = { text: '' };
  driver.stdout.on('data', (d) => (log.text += d));
  driver.stderr.on('data', (d) => (log.text += d));
  const base = `http://127.0.0.1:${port}`;
  await waitFor(async () => {
    try {
      const status = await request(base, 'GET', '/status');
      return status && status.ready;
    } catch {
      return false;
    }
  }, { what: 'WebKitWebDriver' });
  return { driver, base, log };
}

/** Starts the program (or `binary`) through WebKitWebDriver; returns a session. */
export async function launch(home, { args = [], cwd, binary = BINARY } = {}) {
  const { driver, base, log } = await startDriver(home, [], cwd);
  // The driver starts the program as it takes this request.
  const started = Date.now();
  const created = await request(base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
      },
    },
  });
  return driverSession(home, driver, base, log, created, started);
}

/**
 * A session with a program that runs already, through the inspector address its driver gave
 * it (WEBKIT_INSPECTOR_SERVER): a program restarted in place serves the same address.
 */
export async function attach(home, inspector) {
  const { driver, base, log } = await startDriver(home, [`--target=${inspector}`]);
  const created = await request(base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {} } },
  });
  return driverSession(home, driver, base, log, created, Date.now());
}

function driverSession(home, driver, base, log, created, started) {
  const output = () => log.text;
  const id = created.sessionId;
  const session = {
    id,
    base,
    /** When the program was started (ms since the epoch). */
    started,
    output,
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
    /** Waits until the page has published its store: the window can show before the interface's code has run. */
    async storeReady() {
      await waitFor(() => this.run('return !!window.__QUORVANE_TEST__?.store?.transactions;').then((r) => r.ok && r.value), { what: 'the page store' });
    },
    /** Waits until the keyboard focus is inside the first element the selector finds. */
    async focused(selector, what = `${selector} focused`) {
      return waitFor(() => this.run(`return !!document.activeElement?.closest(a[0]);`, selector).then((r) => r.ok && r.value), { what });
    },
    /** Waits until the row with this text is being edited and its editor has the keyboard focus. */
    async editing(text) {
      return waitFor(
        () =>
          this.run(`const row = [...document.querySelectorAll('.item-container')].find((r) => r.querySelector('.editor')?.textContent === a[0]);
            return !!row && row.dataset.state === 'editing' && row.querySelector('.editor') === document.activeElement;`, text)
            .then((r) => r.ok && r.value),
        { what: `"${text}" edited, with the focus` },
      );
    },
    /**
     * Waits until the page has handled what its input started: its queued tasks and two frames.
     * For checks that something did NOT happen, which have no state to wait for.
     */
    async settled() {
      await this.run(`for (let n = 0; n < 2; n++) {
          await new Promise((r) => setTimeout(r, 0));
          await new Promise((r) => requestAnimationFrame(r));
        }
        return true;`);
    },
    /** The whole screen of the test display (WebKitWebDriver's own screenshot never answers here). */
    async screenshot(name) {
      mkdirSync(OUTPUT, { recursive: true });
      const r = spawnSync('import', ['-window', 'root', join(OUTPUT, `${name}.png`)], { env: home.env, timeout: 15000 });
      if (r.status !== 0) throw new Error(`screenshot ${name} failed: ${r.stderr}`);
    },
    /** Real input through the WebDriver actions endpoint; the input sources are released afterwards unless `release` is false. */
    async actions(sources, { release = true } = {}) {
      await request(base, 'POST', `/session/${id}/actions`, { actions: sources });
      if (release) await request(base, 'DELETE', `/session/${id}/actions`);
    },
    /** Types keys: plain characters, or names of KEYS, optionally held with modifiers ("ctrl+c"). */
    async keys(...strokes) {
      const actions = [];
      for (const stroke of strokes) {
        const parts = stroke.length > 1 && stroke.includes('+') ? stroke.split('+') : [stroke];
        const key = parts.pop();
        const held = parts.map((m) => KEYS[m]);
        for (const m of held) actions.push({ type: 'keyDown', value: m });
        const chars = KEYS[key] !== undefined ? [KEYS[key]] : [...key];
        for (const c of chars) actions.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c });
        for (const m of held.reverse()) actions.push({ type: 'keyUp', value: m });
      }
      await this.actions([{ type: 'key', id: 'keyboard', actions }]);
    },
    /**
     * Pointer steps in viewport coordinates: {move:[x,y], steps?}, {down:button}, {up:button}, {pause:ms}.
     * With `release` false a pressed button stays pressed for the next steps.
     */
    async pointer(steps, { hold = [], release = true } = {}) {
      const actions = [];
      let at = null;
      for (const step of steps) {
        if (step.move) {
          const [x, y] = step.move;
          const n = step.steps ?? 1;
          for (let i = 1; i <= n; i++) {
            const px = at === null || n === 1 ? x : Math.round(at[0] + ((x - at[0]) * i) / n);
            const py = at === null || n === 1 ? y : Math.round(at[1] + ((y - at[1]) * i) / n);
            actions.push({ type: 'pointerMove', x: px, y: py, origin: 'viewport', duration: 20 });
          }
          at = [x, y];
        } else if (step.down !== undefined) actions.push({ type: 'pointerDown', button: step.down });
        else if (step.up !== undefined) actions.push({ type: 'pointerUp', button: step.up });
        else if (step.pause !== undefined) actions.push({ type: 'pause', duration: step.pause });
      }
      const sources = [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }];
      if (hold.length > 0) {
        const down = hold.map((m) => ({ type: 'keyDown', value: KEYS[m] }));
        const pad = actions.slice(down.length).map(() => ({ type: 'pause', duration: 0 }));
        sources.push({ type: 'key', id: 'keyboard', actions: [...down, ...pad, ...hold.map((m) => ({ type: 'keyUp', value: KEYS[m] }))] });
      }
      await this.actions(sources, { release });
    },
    /** Ends the session and its driver; a program the driver started that outlives them is ended too. */
    async close() {
      const started = childPids(driver.pid);
      try {
        await request(base, 'DELETE', `/session/${id}`);
      } catch {
        // the program may already have ended
      }
      driver.kill();
      await exited(driver);
      for (const pid of started) await endProcess(pid);
    },
  };
  return session;
}

/** Waits for a child process to end (a second wait included). */
function exited(child) {
  return new Promise((r) => (child.exitCode !== null || child.signalCode !== null ? r() : child.once('exit', r)));
}

function childPids(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** Waits for a process to end, then asks it to, then makes it. */
async function endProcess(pid) {
  for (const signal of ['SIGTERM', 'SIGKILL']) {
    if (await waitFor(() => !isAlive(pid), { timeout: 20000, what: `process ${pid} to end` }).then(() => true, () => false)) return;
    try {
      process.kill(pid, signal);
    } catch {
      return;
    }
  }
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

/** The process id of the program's visible window, or 0. */
export function windowPid(display) {
  const r = spawnSync('sh', ['-c', 'xdotool getwindowpid "$(xdotool search --onlyvisible --name "^Quorvane$" | head -n 1)"'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
  return r.status === 0 ? Number(r.stdout.trim()) : 0;
}

export function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

export function stopAll() {
  for (const child of processes) child.kill('SIGKILL');
}

process.on('exit', stopAll);
