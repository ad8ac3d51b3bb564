// Builds the template benchmark with the project's bundler, then runs it:
//   node bench/templates/run.mjs
import { spawnSync } from 'node:child_process';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const outDir = resolve(root, 'build/bench/templates');

await build({
  configFile: false,
  root,
  logLevel: 'warn',
  build: {
    ssr: resolve(here, 'bench.ts'),
    outDir,
    emptyOutDir: true,
    minify: false,
    rollupOptions: { output: { entryFileNames: 'bench.mjs' } },
  },
  ssr: { noExternal: true },
});

// A collection before each round keeps one round's garbage out of the next one's figure.
const run = spawnSync(process.execPath, ['--expose-gc', resolve(outDir, 'bench.mjs')], { stdio: 'inherit' });
process.exit(run.status ?? 1);
