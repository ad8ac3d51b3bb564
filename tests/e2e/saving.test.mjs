// Edits that a save could not write are never lost: on a small file system the
// test fills and frees, the edit reaches the file once there is room again
// without another keystroke, and closing the window asks first. A read-only
// file is left alone, another program's version is kept beside ours, and
// names of 255 bytes save.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome, launch, runProgram, waitFor, isAlive, windowPid } from './harness.mjs';
import { documentText, idOf, rowStates } from './outline.mjs';

/** The host's bound on the page's answer to a close (src/shell/timing.hpp). */
const CLOSE_BOUND_MS = 3000;
const NO_SPACE = 'Unable to write to temporary file: No space left on device (os error 28)';

let display;
let home;
let app;
/** The small file system, or null when this machine cannot mount one. */
let small = null;
let unmountable = '';

/** Mounts a 512 KiB tmpfs at the folder; answers why it could not be done, or ''. */
function mountSmall(folder) {
  mkdirSync(folder, { recursive: true });
  const mounted = spawnSync('mount', ['-t', 'tmpfs', '-o', 'size=512k,mode=0755', 'tmpfs', folder], { encoding: 'utf8' });
  if (mounted.error) return `mount could not be run: ${mounted.error.message}`;
  if (mounted.status !== 0) return `mounting a tmpfs needs root or CAP_SYS_ADMIN: ${mounted.stderr.trim()}`;
  return '';
}

/** Fills the small file system to its last byte. */
function fill() {
  spawnSync('dd', ['if=/dev/zero', `of=${join(small, 'filler')}`, 'bs=4096'], { stdio: 'ignore' });
  assert.equal(spawnSync('df', ['--output=avail', small], { encoding: 'utf8' }).stdout.trim().split('\n')[1].trim(), '0');
}

function free() {
  rmSync(join(small, 'filler'));
}

const textOf = (file, name) => JSON.parse(readFileSync(file, 'utf8')).find((item) => item.id === idOf(name))?.text;

async function toastTexts() {
  const reply = await app.run(`return [...document.querySelectorAll('.kit-toast__title, .kit-toast__description')].map((e) => e.textContent);`);
  return reply.value ?? [];
}

const toastShown = (text) => waitFor(() => toastTexts().then((texts) => texts.some((t) => t.includes(text))), { what: `a toast with "${text}"` });

/** Hands the file to the running program as a later launch does, and waits for its first row to be selected. */
async function openByLaunch(file, firstRow) {
  const later = runProgram(home, [file]);
  assert.equal(later.status, 0, later.stderr);
  await waitFor(() => rowStates(app).then((s) => s[firstRow] === 'selected'), { what: `${firstRow} selected` });
}

/** Edits the row with real keys: Enter, the text typed at its end, Escape. */
async function append(row, typed) {
  await waitFor(() => rowStates(app).then((s) => s[row] === 'selected'), { what: `${row} selected` });
  await app.keys('enter');
  await app.editing(row);
  await app.keys('end', typed, 'escape');
  await waitFor(() => rowStates(app).then((s) => s[row + typed] === 'selected'), { what: `"${row + typed}" stored` });
}

const question = async () => (await app.run(`return document.querySelector('.kit-confirm__message')?.textContent ?? null;`)).value;

function windowId() {
  const r = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$'], { env: home.env, encoding: 'utf8' });
  return r.status === 0 ? r.stdout.trim().split('\n')[0] : '';
}

function closeWindow() {
  assert.equal(spawnSync('wmctrl', ['-i', '-c', windowId()], { env: home.env }).status, 0);
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  const folder = home.file('small');
  unmountable = mountSmall(folder);
  if (!unmountable) small = folder;
  app = await launch(home);
  await app.storeReady();
});

after(async () => {
  await app?.close();
  if (small) spawnSync('umount', ['-l', small]);
  display?.stop();
  home?.remove();
});

test('a read-only file is left untouched; the edit is kept and written once the file may be written', async () => {
  const file = home.write('docs/locked.qvn', documentText(['Alpha']));
  chmodSync(file, 0o444);
  const before = readFileSync(file);
  await openByLaunch(file, 'Alpha');
  await append('Alpha', ' kept');
  await toastShown(`Target file is read-only: ${file}`);
  assert.ok(readFileSync(file).equals(before), 'the file is as it was');
  assert.equal(statSync(file).mode & 0o777, 0o444);
  assert.deepEqual(readdirSync(home.file('docs')), ['locked.qvn']);

  chmodSync(file, 0o644);
  await waitFor(() => textOf(file, 'Alpha') === 'Alpha kept', { what: 'the kept edit written without another key' });
});

test('another program\'s change between two saves is kept beside ours, and the toast names the copy', async () => {
  const file = home.write('docs/shared.qvn', documentText(['Alpha', 'Beta']));
  await openByLaunch(file, 'Alpha');
  await append('Alpha', ' one');
  await waitFor(() => textOf(file, 'Alpha') === 'Alpha one', { what: 'our first save' });

  // A sync tool adds an item to the file in place.
  const theirs = JSON.parse(readFileSync(file, 'utf8'));
  theirs.push({ ...theirs[1], id: idOf('Gamma'), position: 'a2', text: 'Gamma from the sync tool' });
  writeFileSync(file, JSON.stringify(theirs));

  await app.keys('down');
  await append('Beta', ' two');
  await waitFor(() => textOf(file, 'Beta') === 'Beta two', { what: 'our second save' });
  const names = readdirSync(home.file('docs')).filter((name) => name.startsWith('shared'));
  const kept = names.find((name) => name !== 'shared.qvn');
  assert.match(kept ?? '', /^shared \(changed on disk \d{4}-\d\d-\d\d \d\d-\d\d\)\.qvn$/, names.join(', '));
  assert.deepEqual(JSON.parse(readFileSync(home.file('docs', kept), 'utf8')), theirs, 'their version, whole');
  assert.equal(textOf(file, 'Gamma'), undefined, 'ours replaced it');
  await toastShown(`“${kept}”`);
  await app.screenshot('saving-kept-copy');
});

test('a document with a 255-byte name saves; a stale temporary file is removed when a document opens', async () => {
  const name = `${'漢'.repeat(83)}ab.qvn`;
  assert.equal(Buffer.byteLength(name), 255);
  const file = home.write(`long/${name}`, documentText(['Alpha']));
  await openByLaunch(file, 'Alpha');
  await append('Alpha', ' long');
  await waitFor(() => textOf(file, 'Alpha') === 'Alpha long', { what: 'the save of the long name' });
  assert.deepEqual(readdirSync(home.file('long')), [name]);

  const stale = home.write('docs/stale.qvn', documentText(['Stale']));
  writeFileSync(`${stale}.tmp`, 'x'.repeat(100_000));
  await openByLaunch(stale, 'Stale');
  assert.equal(existsSync(`${stale}.tmp`), false);
  assert.equal(readFileSync(stale, 'utf8'), documentText(['Stale']));
});

/** Opens a document on the small file system, fills it, and appends to its row: the save fails, the file stays whole. */
async function editOnFullDisk(name, typed) {
  const file = join(small, name);
  writeFileSync(file, documentText(['Alpha']));
  await openByLaunch(file, 'Alpha');
  fill();
  await append('Alpha', typed);
  await toastShown(NO_SPACE);
  assert.equal(textOf(file, 'Alpha'), 'Alpha');
  return file;
}

test('on a full disk the edit is kept and written, without another key, once there is room', async (t) => {
  if (!small) return t.skip(unmountable);
  const file = await editOnFullDisk('plan.qvn', ' one');
  await app.screenshot('saving-disk-full');
  free();
  await waitFor(() => textOf(file, 'Alpha') === 'Alpha one', { what: 'the edit written once there is room' });
  assert.deepEqual(readdirSync(small).sort(), ['plan.qvn']);
});

// Last: the program ends here.
test('on a full disk closing the window asks first; kept open, then written, nothing is lost', async (t) => {
  if (!small) return t.skip(unmountable);
  const file = await editOnFullDisk('closing.qvn', ' two');
  const pid = windowPid(display.display);
  assert.ok(pid > 0);

  closeWindow();
  await waitFor(async () => (await question())?.includes('could not be saved'), { what: 'the question' });
  assert.equal(await question(), `The last changes to “closing.qvn” could not be saved: ${NO_SPACE}`);
  await app.screenshot('saving-close-asks');
  // Longer than the bound a close waits for the page: asking the user holds it.
  await sleep(CLOSE_BOUND_MS + 1000);
  assert.ok(isAlive(pid), 'the program waits for the answer');
  await app.keys('escape');
  await waitFor(async () => (await question()) === null, { what: 'the question answered "Keep Open"' });
  assert.ok(isAlive(pid) && windowId(), 'the window stays');
  assert.doesNotMatch(home.log(), /did not answer the close request in time/);

  closeWindow();
  await waitFor(async () => (await question()) !== null, { what: 'the question, asked again' });
  free();
  // The program may end before the driver has answered the key press: a lost answer is no failure.
  await app.keys('enter').catch((error) => {
    if (!/unknown error|invalid session id/.test(String(error))) throw error;
  });
  await waitFor(() => !isAlive(pid), { what: 'the program to end once the edit is written', timeout: 30000 });
  assert.equal(textOf(file, 'Alpha'), 'Alpha two');
  assert.doesNotMatch(home.log(), /did not answer the close request in time/);
});
