// The private CUPS scheduler of private-cupsd.sh, for the end-to-end suites
// and the benchmarks: started in a new folder, stopped by its own script.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

const RIG = resolve(dirname(fileURLToPath(import.meta.url)), 'private-cupsd.sh');

function rig(action, folder) {
  const run = spawnSync('bash', [RIG, action, folder], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`private cupsd ${action} failed: ${run.stderr}`);
}

/** Starts a scheduler with the queues "Capture" ("  Receipt Raw  ", default) and "Paused" ("Paused One"). */
export function startPrivateCups() {
  // Unix socket paths are short: stay directly under /tmp.
  const folder = mkdtempSync('/tmp/quorvane-cups-');
  rig('start', folder);
  const socket = join(folder, 'run', 'cups.sock');
  const env = { CUPS_SERVER: socket, HOME: join(folder, 'home') };
  const out = join(folder, 'out');
  return {
    folder,
    socket,
    /** The environment of a CUPS client of this scheduler. */
    env,
    /** Runs a CUPS command line tool against it. */
    run(tool, args) {
      const r = spawnSync(tool, args, { env: { ...process.env, ...env }, encoding: 'utf8' });
      if (r.status !== 0) throw new Error(`${tool} ${args.join(' ')}: ${r.stderr}`);
      return r.stdout;
    },
    /** Every job the scheduler knows, finished or not. */
    jobs() {
      return this.run('lpstat', ['-W', 'all', '-o']).split('\n').filter(Boolean);
    },
    /** The numbers of the jobs the capture backend has kept. */
    captured() {
      return readdirSync(out)
        .filter((name) => /^job-\d+\.meta$/.test(name))
        .map((name) => Number(/\d+/.exec(name)[0]))
        .sort((a, b) => a - b);
    },
    /** Job n once the backend has it: {meta: {job, title, options, queue, ...}, data: Buffer}. */
    async job(n, { timeout = 30000 } = {}) {
      const meta = join(out, `job-${n}.meta`);
      const end = Date.now() + timeout;
      while (!existsSync(meta)) {
        if (Date.now() > end) throw new Error(`job ${n} never reached the capture backend`);
        await sleep(20);
      }
      const fields = Object.fromEntries(
        readFileSync(meta, 'utf8').split('\n').filter(Boolean).map((line) => {
          const at = line.indexOf('=');
          return [line.slice(0, at), line.slice(at + 1)];
        }),
      );
      return { meta: fields, data: readFileSync(join(out, `job-${n}.data`)) };
    },
    stop() {
      rig('stop', folder);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
