// A mosquitto broker on loopback for the end-to-end suites and the
// benchmarks: a free port, a private folder, every log line kept, and
// optionally a password file for one user.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
    server.on('error', fail);
  });
}

async function until(check, what, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

const exited = (child) => new Promise((done) => (child.exitCode !== null || child.signalCode !== null ? done() : child.once('exit', done)));

/** Starts a broker; with `user` ({name, password}) only that user may connect. */
export async function startMosquitto({ user } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'quorvane-mosquitto-'));
  const logFile = join(folder, 'broker.log');
  if (user) {
    const made = spawnSync('mosquitto_passwd', ['-b', '-c', join(folder, 'pw'), user.name, user.password], { encoding: 'utf8' });
    if (made.status !== 0) throw new Error(`mosquitto_passwd failed: ${made.stderr}`);
  }
  const log = () => (existsSync(logFile) ? readFileSync(logFile, 'utf8') : '');
  let child;
  let port;
  // A port found free may be taken before the broker binds it: try again on another.
  for (let attempt = 0; attempt < 5 && child === undefined; attempt++) {
    port = await freePort();
    writeFileSync(logFile, '');
    writeFileSync(
      join(folder, 'm.conf'),
      [
        'user root',
        'persistence false',
        `log_dest file ${logFile}`,
        'log_type all',
        'log_timestamp false',
        user ? `allow_anonymous false\npassword_file ${join(folder, 'pw')}` : 'allow_anonymous true',
        `listener ${port} 127.0.0.1`,
        '',
      ].join('\n'),
    );
    const started = spawn('mosquitto', ['-c', join(folder, 'm.conf')], { stdio: 'ignore' });
    await until(() => log().includes(`listen socket on port ${port}`) || started.exitCode !== null, 'mosquitto');
    if (started.exitCode === null) child = started;
  }
  if (child === undefined) throw new Error(`mosquitto did not start: ${log()}`);

  const credentials = user ? ['-u', user.name, '-P', user.password] : [];
  const logLines = (part) => log().split('\n').filter((line) => line.includes(part));
  return {
    port,
    url: `mqtt://127.0.0.1:${port}`,
    log,
    logLines,
    /**
     * A subscriber that is listening once this resolves; `messages()` gives
     * what it has received so far, each {retain, qos, payload: Buffer}.
     */
    async subscribe(topic, count) {
      const before = logLines('Received SUBSCRIBE').length;
      const sub = spawn(
        'mosquitto_sub',
        ['-h', '127.0.0.1', '-p', String(port), ...credentials, '-t', topic, '-q', '2', '-C', String(count), '-F', '%r %q %x'],
        { stdio: ['ignore', 'pipe', 'pipe'] },
      );
      let out = '';
      sub.stdout.on('data', (d) => (out += d));
      await until(() => logLines('Received SUBSCRIBE').length > before, 'the subscription');
      return {
        messages: () =>
          out
            .split('\n')
            .filter(Boolean)
            .map((line) => {
              const [retain, qos, hex = ''] = line.split(' ');
              return { retain: retain === '1', qos: Number(qos), payload: Buffer.from(hex, 'hex') };
            }),
        async stop() {
          sub.kill();
          await exited(sub);
        },
      };
    },
    async stop() {
      child.kill();
      await exited(child);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
