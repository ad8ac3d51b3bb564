// Start-up time: from exec to the page's show_window call (seen on standard
// output), beside the floor program's page message, which shows its window
// (created hidden and maximised, like the program's) the same way.
//   node bench/startup/run.mjs [build folder] [runs]
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { startDisplay, makeHome } from '../../tests/e2e/harness.mjs';

const build = resolve(process.argv[2] ?? 'build/release');
const runs = Number(process.argv[3] ?? 15);
const SHOWN = '🪟 APPLICATION - Showing and focusing window';

/** Runs the program until the files screen is drawn and a moment more; answers how often it showed its window. */
function countShows(binary, env) {
  return new Promise((res) => {
    const child = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    setTimeout(() => {
      child.kill('SIGKILL');
      child.once('exit', () => res(out.split(SHOWN).length - 1));
    }, 5000);
  });
}

function timeOnce(binary, args, marker, env) {
  return new Promise((res, rej) => {
    const start = process.hrtime.bigint();
    const child = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      rej(new Error(`${binary}: no start-up line within 30 s`));
    }, 30000);
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes(marker)) {
        const ms = Number(process.hrtime.bigint() - start) / 1e6;
        clearTimeout(timer);
        child.kill('SIGKILL');
        child.once('exit', () => res(ms));
      }
    });
  });
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)] };
};

const display = await startDisplay();
const ours = [];
const floor = [];
let shows = 0;
try {
  for (let i = 0; i < runs + 1; i++) {
    const home = makeHome(display.display);
    const a = await timeOnce(resolve(build, 'quorvane'), [], SHOWN, home.env);
    const b = await timeOnce(resolve(build, 'bench/startup/bench_startup_floor'), [], 'floor: page message received', home.env);
    home.remove();
    if (i > 0) { ours.push(a); floor.push(b); } // the first run warms the caches
  }
  const home = makeHome(display.display);
  shows = await countShows(resolve(build, 'quorvane'), home.env);
  home.remove();
} finally {
  display.stop();
}
const o = stats(ours);
const f = stats(floor);
console.log(`startup (exec -> show_window), ${runs} runs`);
console.log(`  quorvane: median ${o.median.toFixed(1)} ms, p95 ${o.p95.toFixed(1)} ms`);
console.log(`  floor:    median ${f.median.toFixed(1)} ms, p95 ${f.p95.toFixed(1)} ms`);
console.log(`  ratio (median): ${(o.median / f.median).toFixed(2)} (goal: at most 1.3)`);
console.log(`  show_window calls in the first 5 s: ${shows} (goal: 1)`);
process.exit(0);
