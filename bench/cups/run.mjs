// 100 receipt tickets to the capture backend of a private CUPS scheduler.
// The floor: `lp -d` of the same bytes from a shell loop, timed until the
// backend has the job. (The program's own figure joins it once the print
// flow sends receipt jobs.)
//   node bench/cups/run.mjs [rounds]
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runBundled } from '../run-bundled.mjs';
import { startPrivateCups } from '../../tests/cups/private-cupsd.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rounds = Number(process.argv[2] ?? 20);

const cups = startPrivateCups();
try {
  const file = join(cups.folder, 'tickets.bin');
  if ((await runBundled(here, [file])) !== 0) throw new Error('encoding the tickets failed');
  const bytes = readFileSync(file);

  const floor = spawnSync('bash', [join(here, 'floor.sh'), file, join(cups.folder, 'out'), String(rounds), '1'], {
    env: { ...process.env, ...cups.env },
    encoding: 'utf8',
  });
  if (floor.status !== 0) throw new Error(`floor loop failed: ${floor.stderr}`);
  const times = floor.stdout.trim().split('\n').map((us) => Number(us) / 1000);
  for (let n = 1; n <= rounds; n++) {
    if (!(await cups.job(n)).data.equals(bytes)) throw new Error(`job ${n} arrived changed`);
  }

  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const p95 = sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)];
  console.log(`receipt job: 100 tickets, ${bytes.length} bytes, ${rounds} rounds`);
  console.log(`floor (lp -d, shell loop): median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms`);
  console.log('program (print flow to the capture backend): not measured yet');
} finally {
  cups.stop();
}
