import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { calls, files, installFilesHost } from '../testing/files-host';
import { collectHandOver } from '../../core/hand-over';
import { READ_AHEAD_WAIT_MS } from '../../core/timings';
import { reportDocumentChanges, startFileAssociation } from './useStartupFile';

const events = vi.hoisted(() => ({
  handlers: new Map<string, (event: { payload: string }) => void>(),
  order: [] as string[],
  listenFails: false,
}));

vi.mock('../../core/host', async () => {
  const fake = await import('../../core/testing/fake-host');
  return {
    ...fake,
    listen: async (event: string, handler: (event: { payload: string }) => void) => {
      events.order.push(`listen ${event}`);
      if (events.listenFails) throw 'Command plugin:event|listen not allowed by ACL';
      events.handlers.set(event, handler);
      return async () => {
        events.order.push(`unlisten ${event}`);
        events.handlers.delete(event);
      };
    },
  };
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const handOver = (path: string) => events.handlers.get('file-opened')!({ payload: path });

beforeEach(() => {
  installFilesHost();
  events.handlers.clear();
  events.order.length = 0;
  events.listenFails = false;
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe('documents handed over by the host', () => {
  it('listens first, then opens the start-up document', async () => {
    files.set('/docs/start.qvn', JSON.stringify([record('a')]));
    fakeHost.overrides.set('get_startup_file', () => {
      events.order.push('get_startup_file');
      return '/docs/start.qvn';
    });
    const store = storeWith([], null);
    const stop = startFileAssociation(store);
    await settle();
    await settle();
    expect(events.order).toEqual(['listen file-opened', 'get_startup_file']);
    expect(console.log).toHaveBeenCalledWith('🎉 Opening file:', '/docs/start.qvn');
    expect(store.file.currentFile).toBe('/docs/start.qvn');
    stop();
    await settle();
    expect(events.order.at(-1)).toBe('unlisten file-opened');
  });

  it('collected before the files layer takes over: what was heard opens, the start-up text is read once, ahead', async () => {
    files.set('/docs/start.qvn', JSON.stringify([record('a')]));
    files.set('/docs/b.qvn', JSON.stringify([record('b')]));
    fakeHost.overrides.set('get_startup_file', () => '/docs/start.qvn');
    const reads = () => calls.filter((call) => call.cmd === 'plugin:fs|read_text_file').length;
    const collected = collectHandOver();
    await settle();
    expect(reads()).toBe(1);
    handOver('/docs/b.qvn');
    const store = storeWith([], null);
    startFileAssociation(store, undefined, collected);
    for (let i = 0; i < 4; i++) await settle();
    expect(console.log).toHaveBeenCalledWith('🎉 Opening file:', '/docs/b.qvn');
    expect(store.file.currentFile).toBe('/docs/start.qvn');
    expect(reads()).toBe(2);
    // A later open of the start-up document reads it again: the text read ahead is not kept.
    files.set('/docs/start.qvn', JSON.stringify([record('a'), record('c')]));
    handOver('/docs/start.qvn');
    for (let i = 0; i < 4; i++) await settle();
    expect(reads()).toBe(3);
    expect(store.pool.items.length).toBe(2);
  });

  it('asks for the start-up text once the answers it waits for are in, or when it has waited long enough', async () => {
    fakeHost.overrides.set('get_startup_file', () => '/docs/start.qvn');
    files.set('/docs/start.qvn', JSON.stringify([record('a')]));
    const reads = () => calls.filter((call) => call.cmd === 'plugin:fs|read_text_file').length;
    let answered!: () => void;
    collectHandOver(new Promise<void>((resolve) => (answered = resolve)));
    for (let i = 0; i < 3; i++) await settle();
    expect(reads()).toBe(0);
    answered();
    await settle();
    expect(reads()).toBe(1);
    vi.useFakeTimers();
    try {
      collectHandOver(new Promise(() => undefined));
      await vi.advanceTimersByTimeAsync(READ_AHEAD_WAIT_MS - 1);
      expect(reads()).toBe(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(reads()).toBe(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it('opens a later hand-over only while no dialog is open and nothing is being edited', async () => {
    fakeHost.overrides.set('get_startup_file', () => null);
    files.set('/docs/b.qvn', JSON.stringify([record('b')]));
    const store = storeWith([record('a')], '/docs/a.qvn');
    startFileAssociation(store);
    await settle();
    store.ui.setEditingItemId(id('a'));
    handOver('/docs/b.qvn');
    store.ui.setEditingItemId(null);
    store.ui.setSettingsDialog({ isOpen: true });
    handOver('/docs/b.qvn');
    await settle();
    expect(store.file.currentFile).toBe('/docs/a.qvn');
    expect(calls.filter((call) => call.cmd === 'plugin:fs|read_text_file')).toEqual([]);
    store.ui.setSettingsDialog({ isOpen: false });
    handOver('/docs/b.qvn');
    await settle();
    await settle();
    expect(store.file.currentFile).toBe('/docs/b.qvn');
  });

  it('reports a failure to listen or to ask', async () => {
    events.listenFails = true;
    startFileAssociation(storeWith([], null));
    await settle();
    expect(console.error).toHaveBeenCalledWith('❌ Error configuring file association:', 'Command plugin:event|listen not allowed by ACL');
  });

  it('tells the host each document that opens and each close, for reopening after a page crash', async () => {
    const reported: unknown[] = [];
    fakeHost.overrides.set('plugin:event|emit', (args) => void reported.push([args.event, args.payload]));
    fakeHost.overrides.set('get_startup_file', () => null);
    files.set('/docs/b.qvn', JSON.stringify([record('b')]));
    const store = storeWith([record('a')], '/docs/a.qvn');
    const stop = reportDocumentChanges(store);
    startFileAssociation(store);
    await settle();
    handOver('/docs/b.qvn');
    await settle();
    await settle();
    store.file.currentFile = null;
    stop();
    store.file.currentFile = '/docs/c.qvn';
    // Opening another document closes the open one first.
    expect(reported).toEqual([null, '/docs/b.qvn', null].map((path) => ['current-document', path]));
  });
});
