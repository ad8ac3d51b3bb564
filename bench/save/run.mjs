// The automatic save of a large document while the page draws: frame gaps
// (longest and 95th percentile) while each save runs, beside the floor: the
// same page drawing with no save for as long, measured between the saves so
// that both see the same load; the save's time beside atomic_write of the same
// bytes from C++ (bench_atomic_write); memory after 20 saves beside after the
// first. Every run prints the machine's load.
//   node bench/save/run.mjs [build folder] [runs]
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const build = resolve(process.argv[2] ?? 'build/release');
const RUNS = Number(process.argv[3] ?? 1);
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
const { startDisplay, makeHome, launch, waitFor } = await import('../../tests/e2e/harness.mjs');
const { largeDocument } = await import('../views/documents.mjs');
const { newestProcessOf, programAndWebProcess, residentKiB } = await import('../proc.mjs');
const SAVES = 20;

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { max: s.at(-1), p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)], median: s[Math.floor(s.length / 2)] };
};

/** In the page: records frame gaps while `work` runs (or for `ms` with none); answers the gaps and the work's time. */
const FRAMES = `
  const [withSave, ms] = a;
  const s = window.__QUORVANE_TEST__.store;
  const gaps = [];
  let last = performance.now();
  let running = true;
  const frame = (now) => { gaps.push(now - last); last = now; if (running) requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  let saveMs = 0;
  if (withSave) {
    const item = s.pool.items[Math.floor(s.pool.items.length / 2)];
    const before = s.file.lastUpdateDate;
    s.transactions.transaction(() => item.updateText(item.text + 'x'), 'Bench');
    const committed = performance.now();
    await new Promise((done) => { const look = () => s.file.lastUpdateDate !== before ? done() : setTimeout(look, 1); look(); });
    saveMs = performance.now() - committed - 500;
  } else {
    await new Promise((done) => setTimeout(done, ms));
  }
  running = false;
  await new Promise((done) => requestAnimationFrame(done));
  return { gaps: gaps.slice(1), saveMs };`;

/**
 * Resident memory of the program and of its web process after a save has settled: medians of
 * nine readings over the two seconds after a first second (the page's collector frees the save's
 * temporary texts at a time of its own choosing, so one reading is a matter of luck).
 */
async function settledKiB(pid) {
  await sleep(1000);
  const readings = { program: [], web: [] };
  for (let n = 0; n < 9; n++) {
    if (n > 0) await sleep(250);
    const [program, ...web] = programAndWebProcess(pid);
    readings.program.push(residentKiB([program]));
    readings.web.push(residentKiB(web));
  }
  const program = stats(readings.program).median;
  const web = stats(readings.web).median;
  return { program, web, total: program + web };
}

async function measure(count, display) {
  const home = makeHome(display.display);
  const path = home.write('docs/save.qvn', JSON.stringify(largeDocument(count)));
  const app = await launch(home, { args: [path] });
  try {
    // The open column of 1,000 siblings fills a batch of rows at a time after the first paint:
    // the saves are measured once it is whole, so its filling is not counted as theirs.
    await waitFor(
      () => app.run(`return document.querySelectorAll('.column')[1]?.querySelectorAll('.item-container').length ?? 0;`).then((r) => r.value >= 1000),
      { timeout: 300000, what: 'the whole open column' },
    );
    await sleep(2000);
    const pid = newestProcessOf(process.env.QUORVANE_BINARY);
    const saved = [];
    const gaps = [];
    let first;
    let middle;
    const floorGaps = [];
    for (let n = 0; n < SAVES; n++) {
      const r = await app.run(FRAMES, true, 0);
      if (!r.ok) throw new Error(r.error);
      saved.push(r.value.saveMs);
      gaps.push(...r.value.gaps);
      if (n === 0) first = await settledKiB(pid);
      if (n === SAVES / 2 - 1) middle = await settledKiB(pid);
      // The floor: as long with no save, right after.
      const idle = await app.run(FRAMES, false, Math.round(500 + r.value.saveMs));
      if (!idle.ok) throw new Error(idle.error);
      floorGaps.push(...idle.value.gaps);
    }
    const last = await settledKiB(pid);
    const cpp = spawnSync(resolve(build, 'bench/atomic-write/bench_atomic_write'), [home.root, '10', path], { encoding: 'utf8' });
    const floor = /atomic_write\s+median\s+([\d.]+) ms/.exec(cpp.stdout);
    return {
      count,
      bytes: readFileSync(path).length,
      gaps: stats(gaps),
      floorGaps: stats(floorGaps),
      save: stats(saved),
      cppMs: floor ? Number(floor[1]) : NaN,
      first,
      middle,
      last,
    };
  } finally {
    await app.close();
    home.remove();
  }
}

const f = (n) => n.toFixed(1);
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');
const display = await startDisplay();
try {
  for (let run = 1; run <= RUNS; run++) {
    console.log(`run ${run} of ${RUNS}: automatic save, ${SAVES} saves of each document, one change before each (load ${load()})`);
    for (const count of [23430, 100000]) {
      const r = await measure(count, display);
      const goal = r.count === 23430 ? 16 : 33;
      console.log(`  ${r.count} items, ${(r.bytes / 2 ** 20).toFixed(1)} MB (load ${load()}):`);
      console.log(`    frame gaps during the saves: longest ${f(r.gaps.max)} ms, p95 ${f(r.gaps.p95)} ms   floor (as long, no save): longest ${f(r.floorGaps.max)} ms, p95 ${f(r.floorGaps.p95)} ms   (goal: longest under ${goal} ms) ${r.gaps.max < goal ? 'ok' : 'MISSED'}`);
      console.log(`    save (commit + 500 ms -> written): median ${f(r.save.median)} ms   atomic_write of the same bytes from C++: median ${f(r.cppMs)} ms   ratio ${(r.save.median / r.cppMs).toFixed(2)}`);
      const growth = (r.last.total / r.first.total - 1) * 100;
      const parts = (m) => `${m.total} KiB (program ${m.program}, web process ${m.web})`;
      console.log(`    memory (program plus web process): after the first save ${parts(r.first)}, after ${SAVES / 2} ${parts(r.middle)}, after ${SAVES} ${parts(r.last)}: ${growth >= 0 ? '+' : ''}${growth.toFixed(1)} % (goal: within 10 %) ${Math.abs(growth) <= 10 ? 'ok' : 'MISSED'}`);
    }
  }
} finally {
  display.stop();
}
process.exit(0);
