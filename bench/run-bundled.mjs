// Builds a benchmark's bench.ts with the project's bundler and runs it with
// garbage collection exposed (used by the benchmarks' run.mjs).
import { spawnSync } from 'node:child_process';
import { basename, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

export async function runBundled(folder, args = []) {
  const outDir = resolve(root, 'build/bench', basename(folder));
  await build({
    configFile: false,
    root,
    logLevel: 'warn',
    build: {
      ssr: resolve(folder, 'bench.ts'),
      outDir,
      emptyOutDir: true,
      minify: false,
      rollupOptions: { output: { entryFileNames: 'bench.mjs' } },
    },
    ssr: { noExternal: true },
    // As in the program's own build: libraries take their production paths (no development checks).
    define: { 'process.env.NODE_ENV': JSON.stringify('production') },
  });
  // A collection before each round keeps one round's garbage out of the next one's figure.
  const run = spawnSync(process.execPath, ['--expose-gc', resolve(outDir, 'bench.mjs'), ...args], { stdio: 'inherit' });
  return run.status ?? 1;
}
