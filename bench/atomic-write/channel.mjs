// atomic_write of a 5 MB document called from the page through the command
// channel, beside the C++ figures of bench_atomic_write (the floor and the
// direct call) on the same file system.
//   node bench/atomic-write/channel.mjs [runs]
// QUORVANE_BINARY: the program (default build/dev/quorvane); QUORVANE_BENCH_ATOMIC_WRITE:
// the C++ benchmark (default beside the program under bench/atomic-write/).
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';

const runs = Math.max(1, Number(process.argv[2] ?? 30));
const binary = resolve(process.env.QUORVANE_BINARY ?? 'build/dev/quorvane');
process.env.QUORVANE_BINARY = binary;
// The harness reads QUORVANE_BINARY when it is loaded.
const { startDisplay, makeHome, launch, waitFor, stopAll } = await import('../../tests/e2e/harness.mjs');
const cppBench = resolve(process.env.QUORVANE_BENCH_ATOMIC_WRITE ?? join(dirname(binary), 'bench/atomic-write/bench_atomic_write'));

function figures(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const n = sorted.length;
  const median = n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return { median, p95: sorted[Math.ceil(0.95 * n) - 1] };
}

const display = await startDisplay();
const home = makeHome(display.display);
let session;
try {
  session = await launch(home);
  await waitFor(() => session.run('return !!window.__QUORVANE_TEST__;').then((r) => r.ok && r.value), { what: 'page bridge' });
  const target = home.file('bench.qvn');
  // The same document as the C++ benchmark: items of about 240 bytes up to 5 MiB.
  const reply = await session.run(`
    const [path, runs] = a;
    const parts = [];
    let size = 1;
    for (let i = 0; size < ${5 * 1024 * 1024} - 200; ++i) {
      const item = '{"id":"k0x7m2p9q4r8s1t6u3v5w0","parent_id":"root","position":"a' + i +
        '","text":"An item of the benchmark document","finished":false,"finishedAt":null,' +
        '"createdAt":"2025-03-01T08:05:09.042Z","updatedAt":"2025-03-01T08:05:09.042Z"}';
      parts.push(item);
      size += item.length + 1;
    }
    const content = '[' + parts.join(',') + ']';
    const write = () => window.__QUORVANE_TEST__.invoke('atomic_write', { filePath: path, content });
    await write();
    const ms = [];
    for (let i = 0; i < runs; ++i) {
      const start = performance.now();
      await write();
      ms.push(performance.now() - start);
    }
    return { bytes: content.length, ms };`, target, runs);
  if (!reply.ok) throw new Error(reply.error);
  const channel = figures(reply.value.ms);

  const cpp = spawnSync(cppBench, [home.root, String(runs)], { encoding: 'utf8' });
  if (cpp.status !== 0) throw new Error(`${cppBench}: ${cpp.stderr}`);
  process.stdout.write(cpp.stdout);
  const floor = /write \+ fsync \+ rename\s+median\s+([\d.]+) ms\s+p95\s+([\d.]+)/.exec(cpp.stdout);
  console.log(`  ${'atomic_write from the page'.padEnd(28)} median ${channel.median.toFixed(2).padStart(8)} ms   p95 ${channel.p95.toFixed(2).padStart(8)} ms` +
    `   (${(reply.value.bytes / 2 ** 20).toFixed(1)} MB through the command channel, ${runs} runs)`);
  if (floor) {
    console.log(`  ratio page / floor:          median ${(channel.median / Number(floor[1])).toFixed(2)}   p95 ${(channel.p95 / Number(floor[2])).toFixed(2)}`);
  }
} finally {
  await session?.close();
  display.stop();
  home.remove();
  stopAll();
}
