// A loopback HTTPS recorder of error-report requests, for the tests: answers
// every request as told (200, 429 with Retry-After, 500, or never) and keeps
// each one with its envelope items. Its certificate (for 127.0.0.1, made with
// openssl in the given folder) is its own trust anchor: cert.pem.
// As a program it writes each request as one JSON line to requests.jsonl in the
// folder and, once listening, its port to the file "port":
//   node report-recorder.mjs <folder> [ok|429|500|never] [retry-after]
import { createServer } from 'node:https';
import { execFileSync } from 'node:child_process';
import { appendFileSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

/** The items of an envelope body: [{header, payload}], payloads parsed where they are JSON. */
export function parseEnvelope(body) {
  const lines = body.split('\n');
  const parse = (text) => {
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  };
  const header = parse(lines[0] ?? '');
  const items = [];
  for (let i = 1; i + 1 < lines.length; i += 2) {
    if (lines[i] === '') break;
    items.push({ header: parse(lines[i]), payload: parse(lines[i + 1]) });
  }
  return { header, items };
}

/** A self-signed certificate for 127.0.0.1 in folder: { cert, key } paths. */
export function makeCertificate(folder) {
  const cert = join(folder, 'cert.pem');
  const key = join(folder, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-keyout', key,
    '-out', cert, '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  return { cert, key };
}

/**
 * Starts the recorder on 127.0.0.1 at a free port, with its certificate in folder.
 * `answer` is 'ok', '429', '500' or 'never'; `retryAfter` is the Retry-After
 * header of a 429. `onRequest` sees each request.
 */
export async function startRecorder({ folder, answer = 'ok', retryAfter = '60', onRequest } = {}) {
  const { cert, key } = makeCertificate(folder);
  const requests = [];
  const open = new Set();
  const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      const url = new URL(req.url, 'https://127.0.0.1');
      const request = {
        method: req.method,
        path: url.pathname,
        query: Object.fromEntries(url.searchParams),
        headers: req.headers,
        body,
        envelope: req.method === 'POST' ? parseEnvelope(body) : null,
      };
      requests.push(request);
      onRequest?.(request);
      const cors = { 'access-control-allow-origin': '*', 'access-control-allow-headers': '*', 'access-control-allow-methods': 'POST' };
      if (req.method === 'OPTIONS') return res.writeHead(204, cors).end();
      if (answer === 'never') return;
      if (answer === '429') return res.writeHead(429, { ...cors, 'retry-after': retryAfter }).end();
      if (answer === '500') return res.writeHead(500, cors).end('failed');
      res.writeHead(200, { ...cors, 'content-type': 'application/json' }).end('{}');
    });
  });
  server.on('secureConnection', (socket) => {
    open.add(socket);
    socket.on('close', () => open.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    port,
    cert,
    requests,
    /** An endpoint of this recorder for the given project. */
    dsn(project, publicKey = '0123456789abcdef0123456789abcdef') {
      return `https://${publicKey}@127.0.0.1:${port}/${project}`;
    },
    /** The requests posted for a project, in arrival order. */
    posts(project) {
      return requests.filter((r) => r.method === 'POST' && r.path === `/api/${project}/envelope/`);
    },
    /** The event payloads posted for a project, in arrival order. */
    events(project) {
      return this.posts(project).flatMap((r) => r.envelope.items.filter((i) => i.header?.type === 'event').map((i) => i.payload));
    },
    close() {
      for (const socket of open) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [folder, answer = 'ok', retryAfter = '60'] = process.argv.slice(2);
  const log = join(folder, 'requests.jsonl');
  writeFileSync(log, '');
  const recorder = await startRecorder({
    folder,
    answer,
    retryAfter,
    onRequest: (r) => appendFileSync(log, JSON.stringify(r) + '\n'),
  });
  writeFileSync(join(folder, 'port.tmp'), `${recorder.port}\n`);
  renameSync(join(folder, 'port.tmp'), join(folder, 'port'));
  process.on('SIGTERM', () => recorder.close().then(() => process.exit(0)));
}
