import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const host = vi.hoisted(() => ({
  handlers: new Map<string, () => unknown>(),
  invoke: vi.fn(async (_cmd?: string, _args?: { event: string }) => null),
  unlisten: vi.fn(async () => {}),
}));

vi.mock('../core/host', () => ({
  invoke: host.invoke,
  listen: vi.fn(async (event: string, handler: () => unknown) => {
    host.handlers.set(event, handler);
    return host.unlisten;
  }),
}));

import { installCloseHandshake } from './closeHandshake';

const ready = ['plugin:event|emit', { event: 'close-ready', payload: null }];

async function requestClose() {
  await host.handlers.get('close-requested')!();
}

describe('installCloseHandshake', () => {
  beforeEach(() => {
    host.handlers.clear();
    host.invoke.mockClear();
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it('answers close-ready only after the flush has ended', async () => {
    const order: string[] = [];
    host.invoke.mockImplementation(async () => {
      order.push('ready');
      return null;
    });
    const stop = await installCloseHandshake(async () => {
      await new Promise((r) => setTimeout(r, 5));
      order.push('flushed');
      return true;
    });
    await requestClose();
    expect(order).toEqual(['flushed', 'ready']);
    expect(host.invoke).toHaveBeenCalledWith(...ready);
    expect(stop).toBe(host.unlisten);
  });

  it('still answers when the flush fails, and logs the failure', async () => {
    await installCloseHandshake(async () => {
      throw 'Failed to write file: disk full';
    });
    await requestClose();
    expect(host.invoke).toHaveBeenCalledWith(...ready);
    expect(console.error).toHaveBeenCalledWith('Failed to write pending changes before closing:', 'Failed to write file: disk full');
  });

  it('holds the close while the user is asked, and cancels it when the window is kept', async () => {
    const events: unknown[] = [];
    host.invoke.mockImplementation(async (_cmd, args) => (events.push(args?.event), null));
    for (const keep of [true, false]) {
      await installCloseHandshake(async (hold) => {
        hold();
        return !keep;
      });
      await requestClose();
    }
    expect(events).toEqual(['close-held', 'close-cancelled', 'close-held', 'close-ready']);
  });

  it('logs a failed answer instead of throwing', async () => {
    host.invoke.mockRejectedValueOnce('Command plugin:event|emit not allowed by ACL');
    await installCloseHandshake(async () => true);
    await expect(requestClose()).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith('Failed to answer the close request:', 'Command plugin:event|emit not allowed by ACL');
  });
});
