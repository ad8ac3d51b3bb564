import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { stackStoreFrom } from '../testing/store';
import { CompactWindow } from './compact-window';
import type { WindowPort } from './window-port';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

/** A window of 1280 by 760 at (0, 40), scale 1, on a 1280 by 800 monitor; every call recorded. */
function fakeWindow(overrides: Partial<Record<keyof WindowPort, () => Promise<unknown>>> = {}) {
  const calls: string[] = [];
  let moved: () => void = () => undefined;
  let position = { x: 0, y: 40 };
  const read = <T,>(value: T) => () => Promise.resolve(value);
  const write = (name: string) => (value?: unknown) => {
    calls.push(value === undefined ? name : `${name} ${JSON.stringify(value)}`);
    return Promise.resolve();
  };
  const port: WindowPort = {
    innerSize: read({ width: 1280, height: 760 }),
    outerPosition: () => Promise.resolve(position),
    scaleFactor: read(1),
    isDecorated: read(true),
    isResizable: read(true),
    isClosable: read(true),
    isMinimizable: read(true),
    isMaximizable: read(true),
    currentMonitor: read({ position: { x: 0, y: 0 }, size: { width: 1280, height: 800 }, scaleFactor: 1 }),
    setAlwaysOnTop: write('alwaysOnTop'),
    setDecorations: write('decorations'),
    setResizable: write('resizable'),
    setClosable: write('closable'),
    setMinimizable: write('minimizable'),
    setMaximizable: write('maximizable'),
    setTitleBarStyle: write('titleBar'),
    setSize: write('size'),
    setPosition: write('position'),
    setFocus: write('focus'),
    startDragging: write('drag'),
    onMoved: (handler) => {
      moved = handler;
      return Promise.resolve(() => calls.push('unsubscribed'));
    },
    ...(overrides as Partial<WindowPort>),
  };
  const moveTo = (x: number, y: number) => {
    position = { x, y };
    moved();
  };
  return { port, calls, moveTo };
}

beforeEach(() => {
  fakeHost.reset();
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('the compact window', () => {
  it('shrinks to a strip centred below the monitor top, keeps where it is dragged, and gives the frame back', async () => {
    const { store } = stackStoreFrom('');
    const { port, calls, moveTo } = fakeWindow();
    const compact = new CompactWindow(port, store.configuration);
    expect(await compact.enterCompactMode()).toBe(true);
    expect(calls).toEqual(['alwaysOnTop true', 'decorations false', 'resizable false', 'size {"width":400,"height":50}', 'position {"x":440,"y":40}']);
    expect(compact.isCompactMode).toBe(true);

    moveTo(900, 600);
    await vi.waitFor(() => expect(store.configuration.get('compactWindowPosition')).toEqual({ x: 900, y: 600 }));

    calls.length = 0;
    vi.useFakeTimers();
    const exited = compact.exitCompactMode();
    await vi.runAllTimersAsync();
    await exited;
    vi.useRealTimers();
    expect(calls).toEqual([
      'unsubscribed',
      'alwaysOnTop false',
      'closable true',
      'minimizable true',
      'maximizable true',
      'position {"x":0,"y":40}',
      'titleBar "visible"',
      'resizable true',
      'size {"width":1280,"height":760}',
      'decorations true',
      'size {"width":1281,"height":760}',
      'size {"width":1280,"height":760}',
      'focus',
    ]);
    expect([compact.isCompactMode, compact.savedState]).toEqual([false, undefined]);

    calls.length = 0;
    await compact.enterCompactMode();
    expect(calls.at(-1)).toBe('position {"x":900,"y":600}');
  });

  it('skips the title bar and decorations for a window without them', async () => {
    const { store } = stackStoreFrom('');
    const { port, calls } = fakeWindow({ isDecorated: () => Promise.resolve(false) });
    const compact = new CompactWindow(port, store.configuration);
    await compact.enterCompactMode();
    calls.length = 0;
    await compact.exitCompactMode();
    expect(calls.filter((call) => /titleBar|decorations/.test(call))).toEqual([]);
    expect(calls.at(-1)).toBe('focus');
  });

  it('stays off after a failed step, with the window given back', async () => {
    const { store } = stackStoreFrom('');
    const { port, calls } = fakeWindow({ setSize: () => Promise.reject(new Error('no size')) });
    const compact = new CompactWindow(port, store.configuration);
    expect(await compact.enterCompactMode()).toBe(false);
    expect([compact.isCompactMode, compact.lastError, compact.savedState]).toEqual([false, 'no size', undefined]);
    expect(console.error).toHaveBeenCalledWith('Failed to enter compact mode:', expect.any(Error));
    expect(calls).toContain('alwaysOnTop false');
  });
});
