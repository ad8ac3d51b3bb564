// Printing in the MQTT mode through the real program: the password typed into
// the settings panel (kept by a keyring of the test's own), a selection printed
// to a mosquitto on loopback that only that user may use, one message per
// ticket received in order, each PNG decoding to the renderer's ticket; the
// password never in configuration.json or a log file; a refused broker URL in
// the print dialog's error view.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';
import { startMosquitto } from '../rigs/mosquitto.mjs';
import { click, closePrintDialog, closeSettings, openPrintingSettings, printSelection, rowPoint, selectRows, task } from './printing-ui.mjs';

const TASKS = ['Buy milk', 'Call mum', 'Pay rent'];
const USER = { name: 'alice', password: `pw-${process.pid}-${Date.now()}` };
const TOPIC = 'todos/print';

let display;
let home;
let bus;
let broker;
let app;

/** A private session bus with an unlocked keyring; stopped by closing its input. */
async function startKeyringBus() {
  const rig = resolve('tests/rigs/secret-service.sh');
  const child = spawn(rig, ['keyring', 'sh', '-c', 'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null'], {
    env: home.env,
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  let out = '';
  child.stdout.on('data', (d) => (out += d));
  home.env.DBUS_SESSION_BUS_ADDRESS = await waitFor(() => out.includes('\n') && out.split('\n')[0], { what: 'the session bus' });
  return async () => {
    child.stdin.end();
    await new Promise((done) => (child.exitCode !== null ? done() : child.once('exit', done)));
  };
}

function logTexts() {
  if (!existsSync(home.logFolder)) return '';
  return readdirSync(home.logFolder).map((name) => readFileSync(join(home.logFolder, name), 'utf8')).join('\n');
}

/** Decodes a PNG in the page and renders the item as the sender does; answers whether the pixels are the same. */
async function sameAsRenderer(base64, title) {
  const reply = await app.run(
    `const image = new Image();
     image.src = 'data:image/png;base64,' + a[0];
     await image.decode();
     const canvas = document.createElement('canvas');
     canvas.width = image.naturalWidth; canvas.height = image.naturalHeight;
     const context = canvas.getContext('2d');
     context.drawImage(image, 0, 0);
     const decoded = context.getImageData(0, 0, canvas.width, canvas.height).data;
     const stored = window.__QUORVANE_TEST__.store.configuration.config.printing.mqtt.image ?? {};
     const config = { dpi: stored.dpi ?? 203, widthMm: stored.widthMm ?? 58, forceBinaryColors: true, enforceMultipleOf8: false,
       fonts: { breadcrumbSize: stored.fonts?.breadcrumbSize ?? 12, titleSize: stored.fonts?.titleSize ?? 18, checklistSize: stored.fonts?.checklistSize ?? 14 } };
     for (const side of ['paddingLeftMm', 'paddingRightMm', 'paddingTopMm', 'paddingBottomMm']) if (stored[side] != null) config[side] = stored[side];
     const ticket = await window.__QUORVANE_TEST__.print.renderTicketImage({ title: a[1], checklist: [], breadcrumb: [] }, config);
     if (ticket.width !== canvas.width || ticket.height !== canvas.height) return [canvas.width, canvas.height, ticket.width, ticket.height];
     return decoded.every((value, i) => value === ticket.data[i]);`,
    base64,
    title,
  );
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  bus = await startKeyringBus();
  broker = await startMosquitto({ user: USER });
  const doc = home.write('docs/mqtt.qvn', JSON.stringify([...TASKS, 'Not printed'].map((t, n) => task(t, `a${n}`))));
  const mqtt = { brokerUrl: broker.url, topic: TOPIC, qos: 1, retain: false, auth: { username: USER.name, password: '' } };
  home.write('data/com.quorvane/configuration.json', JSON.stringify({ printing: { value: { mode: 'mqtt', mqtt } } }));
  app = await launch(home, { args: [doc] });
  await waitFor(() => rowPoint(app, TASKS[0]), { what: 'the document' });
});

after(async () => {
  await app?.close();
  await broker?.stop();
  await bus?.();
  display?.stop();
  home?.remove();
});

test('the password typed in the panel reaches the broker; each ticket is one message, in order', async () => {
  await openPrintingSettings(app);
  await click(app, '[data-panel=mqtt] input[title="MQTT password"]');
  await app.focused('[data-panel=mqtt] input[title="MQTT password"]');
  await app.keys(USER.password);
  await waitFor(
    () => app.run(`return window.__QUORVANE_TEST__.store.configuration.config.printing.mqtt.auth?.password;`).then((r) => r.value === USER.password),
    { what: 'the typed password' },
  );
  await app.screenshot('mqtt-settings');
  await closeSettings(app);

  const subscriber = await broker.subscribe(TOPIC, TASKS.length);
  try {
    await selectRows(app, TASKS);
    assert.equal(await printSelection(app, TASKS.length), null, 'the print succeeds');
    await waitFor(() => subscriber.messages().length === TASKS.length, { what: 'the messages' });

    const messages = subscriber.messages().map((m) => JSON.parse(m.payload.toString('utf8')));
    for (const [n, message] of messages.entries()) {
      assert.equal(message.data_type, 'png');
      assert.equal(message.paper_width_mm, 58);
      assert.ok(Number.isInteger(message.paper_height_mm));
      assert.equal(message.cut_paper, 1);
      assert.equal(await sameAsRenderer(message.data_base64, TASKS[n]), true, `ticket ${n + 1} is ${TASKS[n]}`);
    }
    const publishes = broker.logLines(`'${TOPIC}'`).filter((line) => line.startsWith('Received PUBLISH from quorvane-'));
    assert.equal(publishes.length, TASKS.length);
    assert.ok(publishes.every((line) => line.includes('(d0, q1, r0,')), publishes.join('\n'));
    assert.ok(broker.logLines(`u'${USER.name}'`).some((line) => /as quorvane-\d+-\d{13} /.test(line)));
  } finally {
    await subscriber.stop();
  }

  // Written out by now: the file holds the user name, never the password.
  await waitFor(() => readFileSync(home.settingsFile, 'utf8').includes(`"${USER.name}"`), { what: 'the settings file' });
  assert.ok(!readFileSync(home.settingsFile, 'utf8').includes(USER.password), 'configuration.json holds no password');
  assert.ok(!logTexts().includes(USER.password), 'no log file holds the password');
  assert.ok(!app.output().includes(USER.password), 'the program writes no password');
});

test('a broker URL without a host fails the print with the host text', async () => {
  const changed = await app.run(`window.__QUORVANE_TEST__.store.configuration.updatePrintingMqtt({ brokerUrl: 'localhost:1883' });`);
  assert.equal(changed.ok, true, changed.error);
  assert.equal(await printSelection(app, TASKS.length), 'MQTT printing failed: Broker URL must include host');
  await closePrintDialog(app);
});
