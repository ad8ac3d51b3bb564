// Error reporting through the real program against a loopback HTTPS recorder:
// what each stored consent lets out of either layer, a crash report spooled
// for the next start, and a service that answers badly.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDisplay, makeHome, launch, waitFor, windowPid, isAlive } from './harness.mjs';
import { startRecorder } from '../rigs/report-recorder.mjs';

const SETTINGS = 'configuration.json';
const KEY = 'userAcceptedErrorReporting';
const ABSENT = Symbol('absent');
const STORE_FAILS = Symbol('store fails');

let display;
let recorder;
let recorderFolder;
let nextProject = 10;
const homes = [];

before(async () => {
  display = await startDisplay();
  recorderFolder = makeHome(display.display);
  homes.push(recorderFolder);
  recorder = await startRecorder({ folder: recorderFolder.root });
});

after(async () => {
  await recorder?.close();
  display?.stop();
  for (const home of homes) home.remove();
});

/** A home whose program reports to fresh projects of the given recorder. */
function reportingHome(to = recorder) {
  const home = makeHome(display.display);
  homes.push(home);
  const project = { host: String(nextProject++), page: String(nextProject++) };
  home.env.QUORVANE_TEST_HOST_DSN = to.dsn(project.host);
  home.env.QUORVANE_TEST_INTERFACE_DSN = to.dsn(project.page);
  home.env.QUORVANE_TEST_TLS_CERT = to.cert;
  return { home, project };
}

function storeConsent(home, stored) {
  mkdirSync(join(home.settingsFile, '..'), { recursive: true });
  if (stored === STORE_FAILS) mkdirSync(home.settingsFile);
  else writeFileSync(home.settingsFile, JSON.stringify(stored === ABSENT ? {} : { [KEY]: stored }));
}

/** Puts the stored value in place through the live store, past the interface's own repair at load. */
async function setThroughStore(app, stored) {
  if (stored === STORE_FAILS) return;
  // The window is shown before the settings are read: the repair comes once they are.
  const loaded = 'return window.__QUORVANE_TEST__?.store?.configuration?.isConfigLoaded === true;';
  await waitFor(async () => (await app.run(loaded)).value, { what: "the interface's settings" });
  const reply = stored === ABSENT
    ? await app.invoke('plugin:store|delete', { path: SETTINGS, key: KEY })
    : await app.invoke('plugin:store|set', { path: SETTINGS, key: KEY, value: stored });
  assert.notEqual(reply?.ok, false, `store: ${reply?.error}`);
}

async function failInTask(app, message) {
  const reply = await app.invoke('test_raise_in_task', { message });
  assert.deepEqual(reply, { ok: false, error: `Command test_raise_in_task failed: ${message}` });
}

// A document text logged with a console line, as the interface logs its transactions.
const DOCUMENT_TEXT = 'buy oat milk before the ninth';

/** An uncaught error in the page, after a console line that carries a document text. */
async function failInPage(app, message) {
  const reply = await app.run(`console.info('Transaction', { operations: [{ text: a[1] }] });
    setTimeout(() => { throw new Error(a[0]); });`, message, DOCUMENT_TEXT);
  assert.equal(reply.ok, true, reply.error);
}

/** The page hidden, when clients send what they still hold. */
async function hidePage(app) {
  const reply = await app.run(`
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('pagehide'));`);
  assert.equal(reply.ok, true, reply.error);
}

/** Ends the program with SIGTERM (its orderly close); answers how long it took to end, in ms. */
async function endProgram(app, pid) {
  const started = Date.now();
  process.kill(pid, 'SIGTERM');
  await waitFor(() => !isAlive(pid), { timeout: 20000, what: 'the program to end' });
  const took = Date.now() - started;
  await app.close();
  return took;
}

// Events each layer sends for one failure, by stored value: only true consents
// on the host, any truthy `value` in the interface.
const CASES = [
  { name: 'absent', stored: ABSENT, host: 0, page: 0 },
  { name: '{"value":false}', stored: { value: false }, host: 0, page: 0 },
  { name: '{"value":0}', stored: { value: 0 }, host: 0, page: 0 },
  { name: '{"value":true}', stored: { value: true }, host: 1, page: 1 },
  { name: 'bare true', stored: true, host: 1, page: 1 },
  { name: '{"value":"yes"}', stored: { value: 'yes' }, host: 0, page: 1 },
  { name: 'a store that fails', stored: STORE_FAILS, host: 0, page: 0 },
];

const PAGE_VERDICT = /SENTRY Frontend - Utilisateur (a consenti|n'a pas consenti)/;

for (const { name, stored, host, page } of CASES) {
  test(`consent ${name}: ${host} host and ${page} interface events, nothing else even once hidden`, async () => {
    const { home, project } = reportingHome();
    storeConsent(home, stored);
    const app = await launch(home);
    const pid = await waitFor(() => windowPid(display.display), { what: 'visible window' });
    await setThroughStore(app, stored);
    await failInTask(app, 'task failed on purpose');
    await failInPage(app, 'page failed on purpose');
    await waitFor(() => PAGE_VERDICT.test(app.output()), { what: "the interface filter's verdict" });
    if (host > 0) await waitFor(() => recorder.events(project.host).length >= host, { what: 'the host event' });
    if (page > 0) await waitFor(() => recorder.events(project.page).length >= page, { what: 'the interface event' });
    await hidePage(app);
    await endProgram(app, pid);

    assert.equal(recorder.events(project.host).length, host);
    assert.equal(recorder.posts(project.host).length, host, 'the host sends nothing but events');
    assert.equal(recorder.events(project.page).length, page);
    assert.equal(recorder.posts(project.page).length, page, 'no client report, no session');
    if (stored === STORE_FAILS) {
      assert.match(home.log(), /⚠️ SENTRY - Error checking preferences: Impossible d'accéder au store: /);
      assert.match(app.output(), /SENTRY Frontend - Error during store access:/);
    }
    for (const event of [...recorder.events(project.host), ...recorder.events(project.page)]) {
      assert.equal(event.environment, 'production');
      assert.equal(event.user, undefined);
      assert.equal(event.server_name, undefined);
      assert.equal(JSON.stringify(event).includes(home.HOME), false, 'no home path');
      assert.equal(JSON.stringify(event).includes(DOCUMENT_TEXT), false, 'no document text');
    }
    if (host > 0) assert.equal(recorder.events(project.host)[0].exception.values[0].value, 'task failed on purpose');
    if (page > 0) {
      const [event] = recorder.events(project.page);
      assert.equal(event.exception.values[0].value, 'page failed on purpose');
      assert.equal(event.sdk.settings?.infer_ip, 'never');
    }
  });
}

test('consent is read for every event: turned on, then off, without a restart', async () => {
  const { home, project } = reportingHome();
  storeConsent(home, ABSENT);
  const app = await launch(home);
  const pid = await waitFor(() => windowPid(display.display), { what: 'visible window' });
  const verdicts = () => app.output().match(new RegExp(PAGE_VERDICT, 'g'))?.length ?? 0;
  const failBoth = async (message, n) => {
    await failInTask(app, message);
    await failInPage(app, message);
    await waitFor(() => verdicts() >= n, { what: "the interface filter's verdict" });
  };
  await failBoth('before consent', 1);
  await setThroughStore(app, { value: true });
  await failBoth('with consent', 2);
  await waitFor(() => recorder.events(project.host).length >= 1, { what: 'the host event' });
  await waitFor(() => recorder.events(project.page).length >= 1, { what: 'the interface event' });
  await setThroughStore(app, { value: false });
  await failBoth('after consent', 3);
  await endProgram(app, pid);
  const values = (events) => events.map((e) => e.exception.values[0].value);
  assert.deepEqual(values(recorder.events(project.host)), ['with consent']);
  assert.deepEqual(values(recorder.events(project.page)), ['with consent']);
});

for (const consent of [true, false]) {
  test(`a fatal signal is spooled and ${consent ? 'sent' : 'deleted unsent'} at the next start`, async () => {
    const { home, project } = reportingHome();
    storeConsent(home, { value: consent });
    const spool = join(home.XDG_STATE_HOME, 'com.quorvane', 'crash-reports');
    const reports = () => (existsSync(spool) ? readdirSync(spool).filter((f) => f.endsWith('.report')) : []);

    const first = await launch(home);
    const pid = await waitFor(() => windowPid(display.display), { what: 'visible window' });
    await waitFor(() => /SENTRY - System initialized/.test(home.log()), { what: 'error reporting started' });
    process.kill(pid, 'SIGSEGV');
    await waitFor(() => !isAlive(pid), { what: 'the program to die' });
    await first.close();
    assert.equal(reports().length, 1, 'one report spooled');
    assert.equal(recorder.posts(project.host).length, 0, 'nothing sent by the dying program');

    const second = await launch(home);
    const again = await waitFor(() => windowPid(display.display), { what: 'visible window' });
    await waitFor(() => reports().length === 0, { what: 'the report to be taken' });
    if (consent) await waitFor(() => recorder.events(project.host).length >= 1, { what: 'the crash event' });
    await endProgram(second, again);

    const events = recorder.events(project.host);
    assert.equal(events.length, consent ? 1 : 0);
    if (!consent) return;
    assert.equal(events[0].level, 'fatal');
    assert.equal(events[0].exception.values[0].type, 'SIGSEGV');
    assert.equal(JSON.stringify(events[0]).includes(home.HOME), false, 'no home path');
  });
}

test('a service that answers 429, 500 or never: no crash, and the program still ends promptly', async () => {
  for (const answer of ['429', '500', 'never']) {
    const folder = makeHome(display.display);
    homes.push(folder);
    const bad = await startRecorder({ folder: folder.root, answer, retryAfter: '120' });
    try {
      const { home, project } = reportingHome(bad);
      storeConsent(home, { value: true });
      const app = await launch(home);
      const pid = await waitFor(() => windowPid(display.display), { what: 'visible window' });
      await failInTask(app, 'first');
      await waitFor(() => bad.posts(project.host).length >= 1, { what: 'the first post' });
      await failInTask(app, 'second');
      assert.equal(isAlive(pid), true, `${answer}: still running`);
      const took = await endProgram(app, pid);
      console.log(`# ${answer}: the program ended ${took} ms after SIGTERM`);
      // After a 429 the service asked for quiet: the second event is dropped.
      if (answer === '429') assert.equal(bad.posts(project.host).length, 1);
    } finally {
      await bad.close();
    }
  }
});

test('a missing or malformed endpoint: no client, no crash, nothing sent', async () => {
  for (const endpoint of ['', 'https://not-a-key@127.0.0.1:1/1', 'http://0123456789abcdef0123456789abcdef@127.0.0.1:1/1']) {
    const { home } = reportingHome();
    home.env.QUORVANE_TEST_HOST_DSN = endpoint;
    storeConsent(home, { value: true });
    const app = await launch(home);
    const pid = await waitFor(() => windowPid(display.display), { what: 'visible window' });
    await failInTask(app, 'no endpoint');
    assert.match(home.log(), /⚠️ SENTRY - (No error-reporting endpoint|Invalid error-reporting endpoint)/);
    await endProgram(app, pid);
  }
});
