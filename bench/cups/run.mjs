// 100 receipt tickets to the capture backend of a private CUPS scheduler.
// The program: the real program's print service in receipt mode (direct print
// type, model epson-tm-t88vi), from the call in the page until the backend has
// the job. The floor: `lp -d` of the same bytes from a shell loop, timed the
// same way. The rounds alternate, so a busy machine weighs on both alike.
//   node bench/cups/run.mjs [build folder] [rounds]
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { runBundled } from '../run-bundled.mjs';
import { startPrivateCups } from '../../tests/cups/private-cupsd.mjs';

const here = dirname(fileURLToPath(import.meta.url));
process.env.QUORVANE_BINARY = resolve(process.argv[2] ?? 'build/release', 'quorvane');
const rounds = Number(process.argv[3] ?? 20);
const { startDisplay, makeHome, launch, waitFor } = await import('../../tests/e2e/harness.mjs');

const MODEL = 'epson-tm-t88vi';
const SIZES = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
const ADVANCED_OFF = { enabled: false, language: 'esc-pos', columns: 48, feedBeforeCut: 4, newline: '\\n', imageMode: 'column' };

// Page code: prints the tickets with the stored settings and answers when the
// call began, in milliseconds since the epoch.
const PRINT = `const { PrintService } = window.__QUORVANE_TEST__.print;
  const store = window.__QUORVANE_TEST__.store;
  const start = performance.timeOrigin + performance.now();
  await new PrintService(store).printWithConfig(a[0], store.configuration.get('printing'));
  return start;`;

const cups = startPrivateCups();
const out = join(cups.folder, 'out');
let display;
let home;
let app;

/** Milliseconds since the epoch once the backend has job n, polled as often as the floor polls. */
async function arrival(n) {
  const meta = join(out, `job-${n}.meta`);
  const end = Date.now() + 60000;
  while (!existsSync(meta)) {
    if (Date.now() > end) throw new Error(`job ${n} never reached the capture backend`);
    await sleep(2);
  }
  return Date.now();
}

function floorRound(file, job) {
  const floor = spawnSync('bash', [join(here, 'floor.sh'), file, out, '1', String(job)], {
    env: { ...process.env, ...cups.env },
    encoding: 'utf8',
  });
  if (floor.status !== 0) throw new Error(`floor loop failed: ${floor.stderr}`);
  return Number(floor.stdout.trim()) / 1000;
}

async function programRound(items, job) {
  const arrived = arrival(job);
  const reply = await app.run(PRINT, items);
  if (!reply.ok) throw new Error(`the print failed: ${reply.error}`);
  return (await arrived) - reply.value;
}

const summary = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return {
    median: sorted[Math.floor(sorted.length / 2)],
    p95: sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)],
  };
};

try {
  const file = join(cups.folder, 'tickets.bin');
  const itemsFile = join(cups.folder, 'tickets.json');
  if ((await runBundled(here, [file, itemsFile])) !== 0) throw new Error('encoding the tickets failed');
  const bytes = readFileSync(file);
  const items = JSON.parse(readFileSync(itemsFile, 'utf8'));

  display = await startDisplay();
  home = makeHome(display.display);
  home.env.CUPS_SERVER = cups.env.CUPS_SERVER;
  home.write(
    'data/com.quorvane/configuration.json',
    JSON.stringify({
      printing: {
        value: { mode: 'receipt_printer', receipt: { printerId: 'Receipt Raw', model: MODEL, printType: 'direct', direct: { fonts: SIZES }, advanced: ADVANCED_OFF } },
      },
    }),
  );
  app = await launch(home);
  await waitFor(() => app.run('return !!window.__QUORVANE_TEST__?.print;').then((r) => r.ok && r.value), { what: 'printing hooks' });

  // One job of each, unmeasured: the code paths and the scheduler warm up.
  let job = 1;
  floorRound(file, job++);
  await programRound(items, job++);
  const floor = [];
  const program = [];
  for (let round = 0; round < rounds; round++) {
    floor.push(floorRound(file, job++));
    program.push(await programRound(items, job++));
  }
  for (let n = 1; n < job; n++) {
    if (!(await cups.job(n)).data.equals(bytes)) throw new Error(`job ${n} arrived changed`);
  }

  const f = summary(floor);
  const p = summary(program);
  console.log(`receipt job: 100 tickets, ${bytes.length} bytes, ${rounds} rounds`);
  console.log(`floor (lp -d, shell loop): median ${f.median.toFixed(1)} ms, p95 ${f.p95.toFixed(1)} ms`);
  console.log(`program (print service to the capture backend): median ${p.median.toFixed(1)} ms, p95 ${p.p95.toFixed(1)} ms`);
  console.log(`program / floor (median): ${(p.median / f.median).toFixed(2)} (at most 1.5)`);
} finally {
  await app?.close();
  display?.stop();
  home?.remove();
  cups.stop();
}
