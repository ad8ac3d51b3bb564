// Stacks through the real program: a local stack started with the keys runs in
// the compact strip (size, place and keep-above read from the X server), its
// marks reach the saved file and are undone; a remote stack is created on a
// fake stack service on loopback, its QR code decodes to the viewer page, its
// updates reach the saved file as undoable steps, a dropped stream is reopened,
// and bad data, a silent stream and a failing service show their errors and
// change nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, steady, installFakeOpener, OUTPUT } from './harness.mjs';
import { startFakeStackServer } from '../fake-stack-server.mjs';

let display;
let home;
let app;
let service;
let document;
let openedAddresses;

const idOf = (name) => name.toLowerCase().padEnd(24, '0');
const ROWS = [
  ['A', 'root', 'a0'],
  ['A1', 'A', 'a0'],
  ['A2', 'A', 'a1'],
  ['A3', 'A', 'a2'],
  ['B', 'root', 'a1'],
];
const VIEWER = 'https://tools.quorvane.app/free-tool/stack-run?id=';

function documentText() {
  return JSON.stringify(
    ROWS.map(([name, parent, position]) => ({
      id: idOf(name),
      parent_id: parent === 'root' ? 'root' : idOf(parent),
      position,
      text: name,
      finished: false,
      finishedAt: null,
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    })),
  );
}

/** Names of the finished items in the saved file. */
const finishedInFile = () =>
  JSON.parse(readFileSync(document, 'utf8'))
    .filter((item) => item.finished && item.finishedAt !== null)
    .map((item) => item.text)
    .sort()
    .join(',');
const fileShows = (names) => waitFor(() => finishedInFile() === names, { what: `finished in the file: "${names}"` });

const settings = () => (existsSync(home.settingsFile) ? JSON.parse(readFileSync(home.settingsFile, 'utf8')) : {});

async function page(body, ...args) {
  const reply = await app.run(body, ...args);
  assert.ok(reply.ok, reply.error);
  return reply.value;
}

function x11(tool, args) {
  const r = spawnSync(tool, args, { env: { ...process.env, DISPLAY: display.display }, encoding: 'utf8', timeout: 15000 });
  return r.status === 0 ? r.stdout : '';
}
const windowId = () => x11('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$']).trim().split('\n')[0];
/** "x,y WxH" of the window as the X server has it. */
function frame() {
  const out = x11('xdotool', ['getwindowgeometry', windowId()]);
  const position = /Position: (-?\d+),(-?\d+)/.exec(out);
  const size = /Geometry: (\d+)x(\d+)/.exec(out);
  return position && size ? `${position[1]},${position[2]} ${size[1]}x${size[2]}` : '';
}
/** The window's frame position and inner size as the host reads them (the frame of a maximized window has no borders). */
const hostFrame = async () => [await app.invoke('plugin:window|outer_position'), await app.invoke('plugin:window|inner_size')];
const keptAbove = () => x11('xprop', ['-id', windowId(), '_NET_WM_STATE']).includes('_NET_WM_STATE_ABOVE');
const maximized = () => {
  const state = x11('xprop', ['-id', windowId(), '_NET_WM_STATE']);
  return state.includes('_NET_WM_STATE_MAXIMIZED_VERT') && state.includes('_NET_WM_STATE_MAXIMIZED_HORZ');
};
/** The window's place and size on the screen as xwininfo reads them: [x, y, width, height]. */
function onScreen() {
  const out = x11('xwininfo', ['-id', windowId()]);
  const read = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(out)?.[1]);
  return [read('Absolute upper-left X'), read('Absolute upper-left Y'), read('Width'), read('Height')];
}
const SCREEN = { width: 1280, height: 800 };
const insideScreen = ([x, y, width, height]) => x >= 0 && y >= 0 && x + width <= SCREEN.width && y + height <= SCREEN.height;

/** The centre of the first element of the selector whose text contains the given text, once it stands still. */
function centreOf(selector, text = '') {
  return steady(
    () =>
      page(
        `const e = [...document.querySelectorAll(a[0])].find((x) => x.textContent.includes(a[1]));
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
        selector,
        text,
      ),
    { what: `${selector} "${text}"` },
  );
}

async function clickOn(selector, text = '') {
  const at = await centreOf(selector, text);
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

const textShown = (selector, text, timeout = undefined) =>
  waitFor(() => page(`return [...document.querySelectorAll(a[0])].some((e) => e.textContent.includes(a[1]));`, selector, text), {
    what: `"${text}" in ${selector}`,
    timeout,
  });
const runnerText = () => page(`return document.querySelector('.local-stack-runner')?.textContent ?? null;`);
const dialogGone = () => waitFor(() => page(`return !document.querySelector('.stack-dialog');`), { what: 'the stack dialog to close' });

/** Opens the stack dialog and waits until Enter launches: the launch button enabled, its keys listened to. */
async function openStackDialog() {
  await app.keys('ctrl+l');
  await waitFor(
    () => page(`const b = [...document.querySelectorAll('.stack-dialog .kit-footer__end button')].find((e) => e.textContent.startsWith('Launch Stack'));
      return !!b && !b.disabled;`),
    { what: 'the stack dialog ready to launch' },
  );
  await app.settled();
}

/** Launches a remote stack from the open dialog; resolves with the id the service gave it. */
async function launchRemote() {
  const before = service.starts().length;
  await textShown('.stack-dialog button', 'Launch Stack (3 tasks)');
  await app.keys('enter');
  await service.until(() => service.starts().length > before, { what: 'the start request' });
  return `stk+${before + 1}`;
}

async function closeRunner() {
  await clickOn('.local-stack-runner button[aria-label="Close"]');
  await waitFor(() => page(`return !document.querySelector('.local-stack-runner') && !!document.querySelector('.item-container');`),
    { what: 'the outline back' });
}

const connected = () => textShown('.stack-connection--connected', 'Connected');
const connectionError = (text, timeout = undefined) => textShown('.stack-connection--error', text, timeout);
/** The program gives up on a stream that never answers after 15 s (`CONNECT_TIMEOUT_MS`): a wait must outlast it. */
const PAST_CONNECT_TIMEOUT_MS = 45_000;

before(async () => {
  service = await startFakeStackServer({ idPrefix: 'stk+' });
  display = await startDisplay();
  home = makeHome(display.display);
  home.env.QUORVANE_TEST_STACK_SERVICE = service.url;
  openedAddresses = installFakeOpener(home);
  document = home.write('docs/st.qvn', documentText());
  app = await launch(home, { args: [document] });
  await waitFor(() => windowId(), { what: 'visible window' });
  await textShown('.item-container', 'B');
});

after(async () => {
  await app?.close();
  display?.stop();
  await service?.close();
  home?.remove();
});

test('a local stack runs in the compact strip, its marks are saved and undone, and the window comes back as it was', async () => {
  await clickOn('.item-container', 'A');
  await clickOn('.item-container', 'A1');
  const before = await hostFrame();
  assert.ok(maximized(), 'the window starts maximized');

  await openStackDialog();
  await textShown('.stack-preview__breadcrumb', 'A');
  await app.keys('enter');
  await waitFor(() => runnerText().then((t) => t?.includes('A1')), { what: 'the runner on A1' });
  await waitFor(() => frame() === '440,40 400x50', { what: 'the strip centred 40 px below the top', timeout: 20000 });
  assert.ok(keptAbove(), 'the strip stays on top');
  await app.screenshot('stack-runner');

  await clickOn('.local-stack-runner button[aria-label="Mark complete"]');
  await waitFor(() => runnerText().then((t) => t?.includes('A2')), { what: 'the runner on A2' });
  await fileShows('A1');
  await clickOn('.local-stack-runner button[aria-label="Next task"]');
  await waitFor(() => runnerText().then((t) => t?.includes('A3')), { what: 'the runner on A3' });
  await clickOn('.local-stack-runner button[aria-label="Mark complete"]');
  await fileShows('A1,A3');
  await clickOn('.local-stack-runner button[aria-label="Mark complete"]');
  await waitFor(() => runnerText().then((t) => t?.includes('All Done!')), { what: 'All Done!' });
  await fileShows('A1,A2,A3');

  // Dragged by its text, the strip keeps its new place in the settings.
  const grab = await centreOf('.local-stack-runner__done-text');
  const [x, y] = frame().split(' ')[0].split(',').map(Number);
  x11('xdotool', ['mousemove', String(x + grab[0]), String(y + grab[1]), 'mousedown', '1', 'sleep', '0.3',
    'mousemove', String(x + grab[0] - 200), String(y + grab[1] + 300), 'sleep', '0.3', 'mouseup', '1']);
  await waitFor(() => frame() === '240,340 400x50', { what: 'the strip dragged' });
  await waitFor(() => settings().compactWindowPosition?.value?.x === 240 && settings().compactWindowPosition?.value?.y === 340,
    { what: 'compactWindowPosition in configuration.json' });

  await closeRunner();
  await waitFor(async () => JSON.stringify(await hostFrame()) === JSON.stringify(before), { what: 'the frame back', timeout: 20000 });
  await waitFor(maximized, { what: 'the window maximized again' });
  assert.ok(!keptAbove(), 'no longer on top');

  for (let i = 0; i < 3; i++) await app.keys('ctrl+z');
  await fileShows('');

  // The next local stack opens where the strip was left.
  await openStackDialog();
  await app.keys('enter');
  await waitFor(() => frame() === '240,340 400x50', { what: 'the strip at its kept place', timeout: 20000 });
  await closeRunner();
  await waitFor(async () => JSON.stringify(await hostFrame()) === JSON.stringify(before), { what: 'the frame back again', timeout: 20000 });
});

test('a strip kept off every monitor opens inside the screen; a window that was not maximized comes back at its size and place', async () => {
  x11('wmctrl', ['-i', '-r', windowId(), '-b', 'remove,maximized_vert,maximized_horz']);
  await waitFor(() => !maximized(), { what: 'the window unmaximized' });
  x11('xdotool', ['windowsize', windowId(), '900', '600', 'windowmove', windowId(), '100', '80']);
  const before = await steady(() => onScreen().join(' '), { what: 'the window at its new place' });
  // A place on a monitor that has been unplugged.
  await page(`window.__QUORVANE_TEST__.store.configuration.set('compactWindowPosition', { x: 3000, y: 2000 }); return true;`);

  await openStackDialog();
  await app.keys('enter');
  await waitFor(() => runnerText().then((t) => t !== null), { what: 'the runner' });
  await waitFor(() => frame() === '440,40 400x50', { what: 'the strip at the default place', timeout: 20000 });
  assert.ok(insideScreen(onScreen()), `the strip on the screen: ${onScreen()}`);

  await closeRunner();
  await waitFor(() => onScreen().join(' ') === before, { what: () => `the window back at ${before} (have ${onScreen().join(' ')})`, timeout: 20000 });
  assert.ok(!maximized(), 'not maximized');
});

test('a remote stack: the tasks are sent, the QR code shows the viewer page, updates are saved as undoable steps, a dropped stream is reopened', async () => {
  await openStackDialog();
  await clickOn('.stack-dialog .kit-settings-row [aria-label="Mode"]');
  await clickOn('[role=option]', 'Remote');
  await waitFor(() => settings().stackMode?.value === 'remote', { what: 'stackMode in configuration.json' });
  const id = await launchRemote();
  assert.deepEqual(service.starts().at(-1), {
    tasks: ['A1', 'A2', 'A3'].map((name) => ({ id: idOf(name), text: name, finished: false, breadcrumb: ['A'] })),
    configuration: {},
  });
  await connected();
  await textShown('.stack-dialog', 'Stack Running');
  await app.screenshot('stack-remote');
  const qr = spawnSync('zbarimg', ['-q', '--raw', join(OUTPUT, 'stack-remote.png')], { encoding: 'utf8', timeout: 30000 });
  assert.equal(qr.stdout.trim(), VIEWER + encodeURIComponent(id));
  await clickOn('.stack-remote__link');
  await waitFor(() => openedAddresses().includes(VIEWER + encodeURIComponent(id)), { what: 'the viewer page opened' });

  service.update(id, { [idOf('A2')]: true }, { encoding: 'double' });
  await fileShows('A2');
  await textShown('.stack-remote-tasks__count', '1 / 3');

  service.drop(id);
  await service.until(() => service.streamsOf(id).length >= 2, { what: 'the stream reopened' });
  await connected();
  service.update(id, { [idOf('A3')]: true });
  await fileShows('A2,A3');

  await app.keys('escape');
  await dialogGone();
  await app.keys('ctrl+z');
  await fileShows('A2');
  await app.keys('ctrl+z');
  await fileShows('');
});

test('an update naming a task the stack did not have saves the known change; bad data shows an error, changes nothing and runs no script; later updates still apply', async () => {
  await openStackDialog();
  const id = await launchRemote();
  await connected();
  const tasks = (marks) => ['A1', 'A2', 'A3'].map((name, i) => ({ id: idOf(name), text: name, finished: marks[i] }));
  const send = (stack) => service.raw(id, 'update', JSON.stringify(stack));

  send({ id, data: { tasks: [...tasks([true, false, false]), { id: idOf('B'), text: 'B', finished: true }] } });
  await fileShows('A1');
  await connected();
  await textShown('.stack-remote-tasks__count', '2 / 4');
  send({ id, data: {} });
  await connectionError('Failed to parse update event data');
  send({ id, data: { tasks: tasks([true, false, false]) }, padding: 'x'.repeat(5 * 1024 * 1024) });
  await connectionError('Failed to parse update event data');
  const html = '<img src=x onerror="window.__stackScript=1">';
  send({ id, data: { tasks: [{ id: idOf('A1'), text: html, finished: true }, ...tasks([true, false, false]).slice(1)] } });
  await textShown('.stack-remote-task__text', html);
  assert.deepEqual(await page(`return [window.__stackScript ?? null, document.querySelectorAll('.stack-remote-tasks img').length];`), [null, 0]);
  assert.equal(finishedInFile(), 'A1');

  send({ id, data: { tasks: tasks([true, true, false]) } });
  await fileShows('A1,A2');
  await connected();
  await app.keys('escape');
  await dialogGone();
  await app.keys('ctrl+z');
  await fileShows('A1');
  await app.keys('ctrl+z');
  await fileShows('');
});

test('a stream that never answers and a failing service show their errors', async () => {
  service.setMode({ silentStream: true });
  await openStackDialog();
  await launchRemote();
  await textShown('.stack-connection--connecting', 'Connecting...');
  await connectionError('Connection timed out', PAST_CONNECT_TIMEOUT_MS);
  await app.keys('escape');
  await dialogGone();

  service.setMode({ startStatus: 500, body: 'boom' });
  await openStackDialog();
  await launchRemote();
  await textShown('.stack-dialog__error', 'Server error: 500 - boom');
  await textShown('.stack-dialog', 'Stack Error');
  await app.keys('escape');
  await dialogGone();
  service.setMode({});
  assert.equal(finishedInFile(), '');
});
