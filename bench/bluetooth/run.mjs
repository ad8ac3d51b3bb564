// 100 receipt tickets (the job of bench/cups, encoded by the receipt module)
// to a Bluetooth printer of python-dbusmock's BlueZ: print_bluetooth's time
// per piece beside a plain GDBus WriteValue loop of the same pieces.
//   node bench/bluetooth/run.mjs [build folder] [rounds]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runBundled } from '../run-bundled.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? 'build/test');
const rounds = process.argv[3] ?? '15';

const folder = mkdtempSync(join(tmpdir(), 'quorvane-bench-bluetooth-'));
try {
  const file = join(folder, 'tickets.bin');
  if ((await runBundled(resolve(here, '../cups'), [file])) !== 0) throw new Error('encoding the tickets failed');
  const run = spawnSync(join(build, 'bench/bluetooth/bench_bluetooth'), [file, rounds], { stdio: 'inherit' });
  process.exitCode = run.status ?? 1;
} finally {
  rmSync(folder, { recursive: true, force: true });
}
