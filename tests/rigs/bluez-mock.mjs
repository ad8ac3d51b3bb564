// BlueZ for the end-to-end suites and the benchmarks: a private bus, to be
// exported to the program as its system bus (DBUS_SYSTEM_BUS_ADDRESS), with
// python-dbusmock's bluez5 template on it. The test adds the adapter, the
// devices and their GATT objects; the mock records every call, WriteValue
// included. Devices keep their Connected and ServicesResolved properties as
// a real BlueZ does.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

const CONTROL = resolve(dirname(fileURLToPath(import.meta.url)), 'bluez-control.py');
// Debian's python3-dbusmock lives in the system interpreter.
const PYTHON = '/usr/bin/python3';

async function until(check, what, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

const exited = (child) => new Promise((done) => (child.exitCode !== null || child.signalCode !== null ? done() : child.once('exit', done)));

/** Starts the bus, and the mock unless `daemon` is false (a system without bluetoothd). */
export async function startBluezMock({ daemon = true } = {}) {
  // Unix socket paths are short: stay directly under /tmp.
  const folder = mkdtempSync('/tmp/quorvane-bluez-');
  const address = `unix:path=${join(folder, 'bus')}`;
  const bus = spawn('dbus-daemon', ['--config-file=/usr/share/dbus-1/session.conf', `--address=${address}`, '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let printed = '';
  bus.stdout.on('data', (d) => (printed += d));
  await until(() => printed.includes('\n'), 'the private bus');
  const env = { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: address };

  const control = (op) => {
    const run = spawnSync(PYTHON, [CONTROL, JSON.stringify(op)], { env, encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`bluez mock ${op.op}: ${run.stderr}`);
    return JSON.parse(run.stdout);
  };
  const owned = () =>
    spawnSync('gdbus', ['call', '--system', '--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
      '--method', 'org.freedesktop.DBus.NameHasOwner', 'org.bluez'], { env, encoding: 'utf8' }).stdout.includes('true');

  let mock;
  if (daemon) {
    mock = spawn(PYTHON, ['-m', 'dbusmock', '--system', '--template', 'bluez5'], { env, stdio: 'ignore' });
    await until(owned, 'the BlueZ mock on the bus');
  }
  return {
    address,
    addAdapter: () => control({ op: 'adapter' }),
    /** A device; without a name it advertises none. Answers its object path. */
    addDevice: (address, name, uuids = []) => control({ op: 'device', address, name: name ?? null, uuids }),
    /** One GATT service with one writable characteristic under the device; answers the characteristic's path. */
    addCharacteristic: (device, service, uuid) => control({ op: 'characteristic', device, service, uuid }),
    /** From now on the n-th write of the characteristic is refused with the message. */
    failWrite: (path, n, message) => control({ op: 'fail_write', path, n, message }),
    /** Every WriteValue so far: {bytes, type}. */
    writes: (path) => control({ op: 'writes', path }),
    calls: (path, method) => control({ op: 'calls', path, method }),
    clearCalls: (path) => control({ op: 'clear_calls', path }),
    /** The printer drops the link on its own. */
    dropLink: (address) => control({ op: 'drop', address }),
    async stop() {
      for (const child of [mock, bus]) {
        if (!child) continue;
        child.kill();
        await exited(child);
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
