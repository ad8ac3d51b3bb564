import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import { show } from '../../input/commands/testing/outline';
import { settle } from '../../views/testing/outline';
import { stackStoreFrom } from '../testing/store';
import { parseStackPayload, type RemoteConnectionState, type RemoteStack } from './remote-stack';
import { RemoteStackSync } from './remote-stack-sync';
import type { StackEventHandlers } from './stack-client';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const STACK_ID = 'stk';
const stackOf = (marks: Record<string, boolean>, stackId = STACK_ID): RemoteStack => ({
  id: stackId,
  data: { tasks: Object.entries(marks).map(([name, finished]) => ({ id: id(name), text: name, finished })) },
});

/** A sync over fake streams: each open is recorded with its handlers. */
function syncOver(text: string, syncFinishedStatus = true) {
  const { store } = stackStoreFrom(text);
  const opened: { handlers: StackEventHandlers; closed: boolean; closedByBrowser: boolean }[] = [];
  const states: RemoteConnectionState['status'][] = [];
  const sync = new RemoteStackSync({
    store,
    stackId: STACK_ID,
    syncFinishedStatus: () => syncFinishedStatus,
    onState: (state) => states.push(state.status),
    open: (_, handlers) => {
      const stream = { handlers, closed: false, closedByBrowser: false };
      opened.push(stream);
      return {
        get isClosedByBrowser() {
          return stream.closedByBrowser;
        },
        close: () => void (stream.closed = true),
      };
    },
  });
  const last = () => opened[opened.length - 1].handlers;
  return { store, sync, opened, states, last };
}

beforeEach(() => {
  fakeHost.reset();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe('remote stack synchronisation', () => {
  it('writes the changed marks of known tasks as one undoable step, skipping deleted and matching items', async () => {
    vi.useRealTimers();
    const { store, sync, last } = syncOver('A\nB\nC*\nD');
    sync.connect();
    last().onConnected(stackOf({ A: false, B: false, C: true, D: false, Gone: false }));
    last().onUpdate(stackOf({ A: true, B: true, C: false, D: false, Gone: true }));
    await settle(store);
    expect(show(store)).toBe('A*\nB*\nC\nD');
    expect(store.transactions.undoStack.map((t) => t.trigger)).toEqual(['StackSyncStatus']);
    store.transactions.undo();
    expect(show(store)).toBe('A\nB\nC*\nD');
    sync.disconnect();
  });

  it('applies the known tasks of an update and skips those the stack did not have; refuses another stack; does not sync when told not to', async () => {
    vi.useRealTimers();
    const { store, sync, last, states } = syncOver('A\nB\nC');
    sync.connect();
    last().onConnected(stackOf({ A: false, C: false }));
    last().onUpdate(stackOf({ A: true, B: true, New: true }));
    expect(sync.state).toEqual({ status: 'connected', stack: stackOf({ A: true, B: true, New: true }) });
    await settle(store);
    expect(show(store)).toBe('A*\nB\nC');
    last().onUpdate(stackOf({ C: true }, 'other'));
    expect(states.at(-1)).toBe('error');
    await settle(store);
    expect(show(store)).toBe('A*\nB\nC');

    const quiet = syncOver('A', false);
    quiet.sync.connect();
    quiet.last().onConnected(stackOf({ A: false }));
    quiet.last().onUpdate(stackOf({ A: true }));
    await settle(quiet.store);
    expect([show(quiet.store), quiet.sync.state.status]).toEqual(['A', 'connected']);
    sync.disconnect();
    quiet.sync.disconnect();
  });

  it('reopens the stream 60 s after each connection, not after updates, and stops on disconnect', async () => {
    const { sync, opened, last } = syncOver('A');
    sync.connect();
    last().onConnected(stackOf({ A: false }));
    await vi.advanceTimersByTimeAsync(59_000);
    last().onUpdate(stackOf({ A: false }));
    await vi.advanceTimersByTimeAsync(1_000);
    expect(opened.length).toBe(2);
    expect(opened[0].closed).toBe(true);
    expect(sync.state.status).toBe('connecting');
    last().onConnected(stackOf({ A: false }));
    sync.disconnect();
    await vi.advanceTimersByTimeAsync(300_000);
    expect([opened.length, opened[1].closed, sync.state.status]).toEqual([2, true, 'idle']);
  });

  it('shows a lost connection and recovers when the stream connects again; a stream that never answers is given up and reopened', async () => {
    const { sync, opened, last, states } = syncOver('A');
    sync.connect();
    last().onError('Connection lost');
    last().onConnected(stackOf({ A: false }));
    expect(states).toEqual(['connecting', 'error', 'connected']);

    sync.connect();
    await vi.advanceTimersByTimeAsync(15_000);
    expect(sync.state).toEqual({ status: 'error', error: 'Connection timed out' });
    expect(opened[1].closed).toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect([opened.length, sync.state.status]).toEqual([3, 'connecting']);

    opened[2].closedByBrowser = true;
    last().onError('Connection lost');
    expect(opened[2].closed).toBe(true);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(opened.length).toBe(4);
    sync.disconnect();
  });
});

describe('stack payloads', () => {
  const stack = { id: 's', data: { tasks: [{ id: 't', text: '<img src=x onerror=alert(1)>', finished: false }] }, extra: 1 };

  it('parses JSON, and JSON held in a JSON text, keeping only the named members', () => {
    const expected = { id: 's', data: { tasks: [{ id: 't', text: '<img src=x onerror=alert(1)>', finished: false }] } };
    expect(parseStackPayload(JSON.stringify(stack))).toEqual(expected);
    expect(parseStackPayload(JSON.stringify(JSON.stringify(stack)))).toEqual(expected);
  });

  it.each([
    ['no data.tasks', { id: 's', data: {} }],
    ['no id', { data: { tasks: [] } }],
    ['a task without a finished mark', { id: 's', data: { tasks: [{ id: 't', text: 'x' }] } }],
    ['a task text that is not text', { id: 's', data: { tasks: [{ id: 't', text: { html: 'x' }, finished: true }] } }],
    ['a list, not a stack', [stack]],
  ])('refuses %s', (_, value) => {
    expect(() => parseStackPayload(JSON.stringify(value))).toThrow('Invalid stack data');
  });

  it('refuses a payload above the size limit before parsing it', () => {
    const big = JSON.stringify({ ...stack, padding: 'x'.repeat(5 * 1024 * 1024) });
    expect(() => parseStackPayload(big)).toThrow('Stack data too large');
    expect(() => parseStackPayload('{"id":')).toThrow(SyntaxError);
  });
});
