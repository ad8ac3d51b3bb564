// Idle cost: CPU time and wake-ups of the program and its web process over
// 10 s while nothing happens, with an empty document and with 23,430 items,
// beside the views floor program idling on the same document.
//   node bench/idle/run.mjs [build folder]
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome } from '../../tests/e2e/harness.mjs';
import { largeDocument } from '../views/documents.mjs';
import { processTree, cpuTicks, wakeUps, wakeUpsBetween, TICKS_PER_SECOND } from '../proc.mjs';

const build = resolve(process.argv[2] ?? 'build/release');
const SETTLE_MS = 25000; // loaded and drawn on a busy machine, and the create button's pulse at rest
const WINDOW_MS = 10000;

/** Starts the binary with the document, lets it settle, then answers its CPU share and wake-ups over the window. */
async function idle(binary, args, env) {
  const child = spawn(binary, args, { env, stdio: 'ignore' });
  try {
    await sleep(SETTLE_MS);
    const tree = processTree(child.pid);
    const cpu0 = cpuTicks(tree);
    const wake0 = wakeUps(tree);
    await sleep(WINDOW_MS);
    const cpu = (cpuTicks(tree) - cpu0) / TICKS_PER_SECOND / (WINDOW_MS / 1000);
    const wakes = wakeUpsBetween(wake0, wakeUps(tree)) / (WINDOW_MS / 1000);
    return { cpu: cpu * 100, wakes };
  } finally {
    child.kill('SIGKILL');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
  }
}

const display = await startDisplay();
const rows = [];
try {
  for (const [name, text] of [['empty document', '[]'], ['23,430 items', JSON.stringify(largeDocument())]]) {
    const home = makeHome(display.display);
    const path = home.write('docs/idle.qvn', text);
    const ours = await idle(resolve(build, 'quorvane'), [path], home.env);
    const floor = await idle(resolve(build, 'bench/views/bench_views_floor'), [path, '--stay'], home.env);
    home.remove();
    rows.push([name, ours, floor]);
  }
} finally {
  display.stop();
}
console.log(`idle over ${WINDOW_MS / 1000} s (program and its child processes), after ${SETTLE_MS / 1000} s to settle`);
for (const [name, ours, floor] of rows) {
  const verdict = ours.cpu < 0.5 ? 'ok' : 'MISSED';
  console.log(`  ${name.padEnd(15)} quorvane: ${ours.cpu.toFixed(2)} % CPU, ${ours.wakes.toFixed(0)} wake-ups/s` +
    `   floor: ${floor.cpu.toFixed(2)} % CPU, ${floor.wakes.toFixed(0)} wake-ups/s   (goal: under 0.5 %) ${verdict}`);
}
process.exit(0);
