// A stand-in for the remote stack service, for tests: loopback only, on a free
// port. It records every request, starts stacks, streams their events, and on
// command pushes updates and raw events, fails or delays the start, answers
// bad data, holds a stream silent, and drops connections.
import { createServer } from 'node:http';

const CORS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'POST, GET, OPTIONS',
  'Access-Control-Allow-Headers': 'Content-Type',
};
const HEARTBEAT_MS = 2000;

/**
 * Starts the service. `idPrefix` starts every stack id (ids that need URL encoding
 * test the client). Resolves with the controls.
 */
export async function startFakeStackServer({ idPrefix = 'stack-' } = {}) {
  const requests = [];
  const stacks = new Map();
  const streams = new Map();
  const waiters = new Set();
  let mode = {};
  let count = 0;

  const changed = () => {
    for (const waiter of [...waiters]) waiter();
  };
  const record = (entry) => {
    requests.push({ ...entry, at: Date.now() });
    changed();
  };
  const streamsOf = (id) => {
    if (!streams.has(id)) streams.set(id, new Set());
    return streams.get(id);
  };
  const send = (id, event, data) => {
    const lines = data === null ? 'data:\n' : data.split('\n').map((line) => `data: ${line}\n`).join('');
    for (const response of streamsOf(id)) response.write(`event: ${event}\n${lines}\n`);
  };

  async function readBody(request) {
    const chunks = [];
    for await (const chunk of request) chunks.push(chunk);
    return Buffer.concat(chunks).toString('utf8');
  }

  async function start(request, response) {
    const text = await readBody(request);
    let body = null;
    try {
      body = JSON.parse(text);
    } catch {
      // Kept as text in the record.
    }
    record({ method: 'POST', path: '/api/stack/start-stack', body: body ?? text, contentType: request.headers['content-type'] });
    if (mode.delayMs) await new Promise((resolve) => setTimeout(resolve, mode.delayMs));
    if (mode.startStatus) {
      response.writeHead(mode.startStatus, { ...CORS, 'Content-Type': 'text/plain' });
      response.end(mode.body ?? '');
      return;
    }
    if (mode.badJson) {
      response.writeHead(200, { ...CORS, 'Content-Type': 'application/json' });
      response.end('{"id": ');
      return;
    }
    const id = `${idPrefix}${++count}`;
    const stack = { id, data: { tasks: body?.tasks ?? [] } };
    stacks.set(id, stack);
    const answer = mode.missingId ? { data: stack.data } : { ...stack, extra: 'ignored' };
    response.writeHead(200, { ...CORS, 'Content-Type': 'application/json' });
    response.end(JSON.stringify(answer));
  }

  function stream(request, response, url) {
    const id = url.searchParams.get('id');
    const entry = { method: 'GET', path: url.pathname, id, open: true };
    record(entry);
    request.on('close', () => {
      entry.open = false;
      entry.closedAt = Date.now();
      streamsOf(id).delete(response);
      changed();
    });
    if (!stacks.has(id)) {
      response.writeHead(404, CORS);
      response.end();
      return;
    }
    if (mode.silentStream) return;
    response.writeHead(200, { ...CORS, 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
    response.write('retry: 300\n\n');
    response.write(`event: connected\ndata: ${JSON.stringify(stacks.get(id))}\n\n`);
    streamsOf(id).add(response);
  }

  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (request.method === 'OPTIONS') {
      record({ method: 'OPTIONS', path: url.pathname });
      response.writeHead(204, CORS);
      response.end();
    } else if (request.method === 'POST' && url.pathname === '/api/stack/start-stack') {
      void start(request, response);
    } else if (request.method === 'GET' && url.pathname === '/api/stack/get-stack') {
      stream(request, response, url);
    } else {
      response.writeHead(404, CORS);
      response.end();
    }
  });
  const heartbeat = setInterval(() => {
    for (const id of streams.keys()) send(id, 'heartbeat', '{}');
  }, HEARTBEAT_MS);
  heartbeat.unref();

  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();

  return {
    url: `http://127.0.0.1:${port}`,
    /** Every request seen, in order: method, path, body or id, and for streams whether they are open. */
    requests,
    /** The stack as the service keeps it. */
    stack: (id) => stacks.get(id),
    /** Start requests: their bodies. */
    starts: () => requests.filter((r) => r.method === 'POST').map((r) => r.body),
    /** Stream requests of one stack. */
    streamsOf: (id) => requests.filter((r) => r.method === 'GET' && r.id === id),
    /** How the next requests are answered: {startStatus, body}, {delayMs}, {badJson}, {missingId}, {silentStream}. */
    setMode(next) {
      mode = { ...next };
    },
    /** Changes finished marks and streams the stack as an update, as JSON or as JSON of a JSON text. */
    update(id, finished, { encoding = 'plain' } = {}) {
      const stack = stacks.get(id);
      for (const task of stack.data.tasks) if (task.id in finished) task.finished = finished[task.id];
      const json = JSON.stringify(stack);
      send(id, 'update', encoding === 'double' ? JSON.stringify(json) : json);
    },
    /** Streams an event with the given data text as it is (null: an empty data line). */
    raw(id, event, data) {
      send(id, event, data);
    },
    /** Ends every open stream of the stack. */
    drop(id) {
      for (const response of streamsOf(id)) response.destroy();
      streamsOf(id).clear();
    },
    /** Resolves once the check holds (re-checked on each request and each closed stream). */
    until(check, { timeout = 30000, what = 'the stack service' } = {}) {
      return new Promise((resolve, reject) => {
        const done = () => {
          const value = check();
          if (!value) return;
          waiters.delete(done);
          clearTimeout(timer);
          resolve(value);
        };
        const timer = setTimeout(() => {
          waiters.delete(done);
          reject(new Error(`timed out waiting for ${what}`));
        }, timeout);
        waiters.add(done);
        done();
      });
    },
    close() {
      clearInterval(heartbeat);
      for (const set of streams.values()) for (const response of set) response.destroy();
      server.closeAllConnections?.();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
