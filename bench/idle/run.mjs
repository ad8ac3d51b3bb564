// Idle cost: CPU time and wake-ups of the program and its child processes
// while nothing happens, with an empty document and with 23,430 items, beside
// the views floor program idling on the same document. After 25 s (loaded and
// drawn on a busy machine) six consecutive 10 s windows are measured: the
// median window is the steady idle, the highest one shows what runs now and
// then (the engine's collections of what loading left behind, a memory poll).
// CPU time is the scheduler's own per-thread account; every context switch
// counts as a wake-up.
//   node bench/idle/run.mjs [build folder] [rounds]
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome } from '../../tests/e2e/harness.mjs';
import { largeDocument } from '../views/documents.mjs';
import { processTree, threadTimes } from '../proc.mjs';

const build = resolve(process.argv[2] ?? 'build/release');
const ROUNDS = Number(process.argv[3] ?? 1);
const SETTLE_MS = 25000;
const WINDOW_MS = 10000;
const WINDOWS = 6;
const GOAL_CPU_PERCENT = 0.5;

/** CPU share (per cent of one core), wake-ups per second and the busiest wakers between two readings. */
function between(before, after, ms) {
  let ns = 0;
  let switches = 0;
  const byName = new Map();
  for (const [thread, now] of after) {
    // A thread that appeared meanwhile did all its work in the interval.
    const then = before.get(thread) ?? { ns: 0, switches: 0 };
    ns += now.ns - then.ns;
    switches += now.switches - then.switches;
    byName.set(now.name, (byName.get(now.name) ?? 0) + now.switches - then.switches);
  }
  const wakers = [...byName].filter(([, count]) => count > 0).sort((a, b) => b[1] - a[1]);
  return { cpu: (ns / 1e6 / ms) * 100, wakes: switches / (ms / 1000), wakers: wakers.slice(0, 4).map(([name, count]) => `${name} ${(count / (ms / 1000)).toFixed(1)}/s`) };
}

async function measure(pid, ms) {
  const before = threadTimes(processTree(pid));
  await sleep(ms);
  return between(before, threadTimes(processTree(pid)), ms);
}

/** Starts the binary with the document, lets it settle, then answers its figures for each window. */
async function idle(binary, args, env) {
  const child = spawn(binary, args, { env, stdio: 'ignore' });
  try {
    await sleep(SETTLE_MS);
    const windows = [];
    for (let n = 0; n < WINDOWS; n++) windows.push(await measure(child.pid, WINDOW_MS));
    return windows.sort((a, b) => a.cpu - b.cpu);
  } finally {
    child.kill('SIGKILL');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
  }
}

const median = (windows) => windows[Math.floor(windows.length / 2)];
const figure = (windows) => {
  const [steady, highest] = [median(windows), windows.at(-1)];
  return `${steady.cpu.toFixed(2)} % CPU, ${steady.wakes.toFixed(1)} wake-ups/s (highest window ${highest.cpu.toFixed(2)} %, ${highest.wakes.toFixed(1)}/s)`;
};

const display = await startDisplay();
try {
  console.log(`idle: median of ${WINDOWS} windows of ${WINDOW_MS / 1000} s after ${SETTLE_MS / 1000} s (program and its child processes)`);
  for (let round = 1; round <= ROUNDS; round++) {
    if (ROUNDS > 1) console.log(`round ${round} of ${ROUNDS}`);
    for (const [name, text] of [['empty document', '[]'], ['23,430 items', JSON.stringify(largeDocument())]]) {
      const home = makeHome(display.display);
      const path = home.write('docs/idle.qvn', text);
      const ours = await idle(resolve(build, 'quorvane'), [path], home.env);
      const floor = await idle(resolve(build, 'bench/views/bench_views_floor'), [path, '--stay'], home.env);
      home.remove();
      const verdict = median(ours).cpu < GOAL_CPU_PERCENT ? 'ok' : 'MISSED';
      console.log(`  ${name.padEnd(15)} quorvane: ${figure(ours)}   floor: ${figure(floor)}   (goal: under ${GOAL_CPU_PERCENT} %) ${verdict}`);
      const woken = (window) => window.wakers.join(', ') || 'nothing';
      console.log(`    woken, median window: quorvane ${woken(median(ours))}; floor ${woken(median(floor))}`);
      console.log(`    woken, highest window: quorvane ${woken(ours.at(-1))}; floor ${woken(floor.at(-1))}`);
    }
  }
} finally {
  display.stop();
}
process.exit(0);
