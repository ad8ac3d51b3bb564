// Builds the template benchmark with the project's bundler, then runs it:
//   node bench/templates/run.mjs
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runBundled } from '../run-bundled.mjs';

process.exit(await runBundled(dirname(fileURLToPath(import.meta.url))));
