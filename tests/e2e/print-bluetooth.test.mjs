// Printing to a Bluetooth receipt printer through the real program, with
// python-dbusmock's BlueZ on a private bus given to the program as its system
// bus: the panel scans and lists the printers (not the devices without a
// profile), connects one, a selection prints as the encoder's bytes in pieces
// of at most 100 bytes, a refused piece fails the job with the host's text and
// the next print works, and a link the printer drops shows as disconnected.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';
import { startBluezMock } from '../rigs/bluez-mock.mjs';
import { click, closePrintDialog, closeSettings, openPrintingSettings, printSelection, rowPoint, selectRows, task, textOf } from './printing-ui.mjs';

const SERVICE = '000018f0-0000-1000-8000-00805f9b34fb';
const CHARACTERISTIC = '00002af1-0000-1000-8000-00805f9b34fb';
const PRINTER = 'AA:BB:CC:DD:EE:02';
const TASKS = ['Buy a litre of oat milk on the way home', 'Call mum about the weekend plans', 'Pay the rent before Friday'];
const MODEL = 'pos-5890';

let display;
let home;
let bluez;
let device;
let characteristic;
let app;

/** The bytes the encoder makes of the tasks with the live Bluetooth settings. */
async function encoderBytes(titles) {
  const reply = await app.run(
    `const { encodeDirectTickets, bluetoothEncoderOptions } = window.__QUORVANE_TEST__.print;
     const b = window.__QUORVANE_TEST__.store.configuration.config.printing.bluetooth;
     const fonts = b.direct?.fonts ?? {};
     const sizes = { breadcrumbSize: fonts.breadcrumbSize ?? 1, titleSize: fonts.titleSize ?? 3, checklistSize: fonts.checklistSize ?? 2 };
     const items = a[0].map((title) => ({ title, checklist: [], breadcrumb: [] }));
     return Array.from(encodeDirectTickets(items, bluetoothEncoderOptions(b.model, b.language, b.codepageMapping, b.advanced), sizes));`,
    titles,
  );
  assert.equal(reply.ok, true, reply.error);
  return reply.value;
}

const linkText = () => textOf(app, '[data-panel=bluetooth] .bluetooth-link');

before(async () => {
  bluez = await startBluezMock();
  bluez.addAdapter();
  device = bluez.addDevice(PRINTER, 'Printer001', [SERVICE]);
  characteristic = bluez.addCharacteristic(device, SERVICE, CHARACTERISTIC);
  bluez.addDevice('AA:BB:CC:DD:EE:03', 'Speaker');
  bluez.addDevice('AA:BB:CC:DD:EE:04', null, [SERVICE]);

  display = await startDisplay();
  home = makeHome(display.display);
  home.env.DBUS_SYSTEM_BUS_ADDRESS = bluez.address;
  const doc = home.write('docs/bluetooth.qvn', JSON.stringify([...TASKS, 'Not printed'].map((t, n) => task(t, `a${n}`))));
  const bluetooth = { model: MODEL, printType: 'direct' };
  home.write('data/com.quorvane/configuration.json', JSON.stringify({ printing: { value: { mode: 'bluetooth_printer', bluetooth } } }));
  app = await launch(home, { args: [doc] });
  await waitFor(() => rowPoint(app, TASKS[0]), { what: 'the document' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
  await bluez?.stop();
});

test('the panel lists the printers with a profile and connects one; a selection prints as the encoder bytes in pieces', async () => {
  await openPrintingSettings(app);
  assert.equal(await linkText(), 'No printer connected');
  await click(app, '[data-panel=bluetooth] .bluetooth-scan');
  const printersFound = () =>
    app.run(`return [...document.querySelectorAll('.bluetooth-found__printer')].map((p) => p.dataset.device + ' ' + p.textContent);`)
      .then((r) => JSON.stringify(r.value ?? []));
  const expected = JSON.stringify([`${PRINTER} Printer001esc-pos • -79 dBmConnect`]);
  await waitFor(() => printersFound().then((found) => found === expected), { timeout: 30000, what: `the printers found: ${expected}` })
    .catch(async (error) => assert.equal(await printersFound(), expected, error.message));
  await click(app, `.bluetooth-found__printer[data-device="${PRINTER}"] button`);
  await waitFor(() => linkText().then((t) => t === 'Connected to Printer001Disconnect'), { timeout: 30000, what: 'the link' });
  const stored = await waitFor(
    () => app.run(`return window.__QUORVANE_TEST__.store.configuration.config.printing.bluetooth;`).then((r) => r.value?.deviceId && r.value),
    { what: 'the connected printer in the settings' },
  );
  assert.deepEqual(
    [stored.deviceId, stored.deviceName, stored.language, stored.codepageMapping],
    [PRINTER, 'Printer001', 'esc-pos', 'zijang'],
  );
  await app.screenshot('bluetooth-settings');
  await closeSettings(app);

  await selectRows(app, TASKS);
  assert.equal(await printSelection(app, TASKS.length), null, 'the print succeeds');
  const writes = bluez.writes(characteristic);
  assert.ok(writes.length >= 3, `${writes.length} pieces`);
  assert.ok(writes.every((w) => w.bytes.length <= 100 && w.type === 'request'));
  assert.deepEqual(writes.flatMap((w) => w.bytes), await encoderBytes(TASKS));
});

test('a piece the printer refuses fails the job with the host text; the next print works', async () => {
  bluez.clearCalls(characteristic);
  bluez.failWrite(characteristic, 2, 'Refused by the printer');
  const message = await printSelection(app, TASKS.length);
  assert.match(message, /^Bluetooth direct printing failed: Failed to write chunk 2: .*Refused by the printer/);
  assert.equal(bluez.writes(characteristic).length, 2, 'nothing after the refused piece');
  await closePrintDialog(app);

  bluez.clearCalls(characteristic);
  assert.equal(await printSelection(app, TASKS.length), null, 'the next print succeeds');
  assert.deepEqual(bluez.writes(characteristic).flatMap((w) => w.bytes), await encoderBytes(TASKS));
});

test('a link the printer drops shows as disconnected, and a print says so', async () => {
  bluez.dropLink(PRINTER);
  bluez.clearCalls(characteristic);
  assert.equal(await printSelection(app, TASKS.length), 'Bluetooth direct printing failed: Printer is disconnected');
  await closePrintDialog(app);
  assert.equal(bluez.writes(characteristic).length, 0);

  await openPrintingSettings(app);
  await waitFor(() => linkText().then((t) => t === 'Last connected: Printer001 (disconnected)'), { what: 'the disconnected link' });
  assert.equal(bluez.calls(device, 'Disconnect'), 0, 'the program never asked for the disconnect');
  await closeSettings(app);
});
