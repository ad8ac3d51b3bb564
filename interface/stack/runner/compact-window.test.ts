import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { stackStoreFrom } from '../testing/store';
import { CompactWindow, placeShows } from './compact-window';
import type { Monitor, WindowPort } from './window-port';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const SCREEN: Monitor = { position: { x: 0, y: 0 }, size: { width: 1280, height: 800 }, scaleFactor: 1 };

/** A window of 1280 by 760 at (0, 40), scale 1, on a 1280 by 800 monitor; every call recorded. */
function fakeWindow(overrides: Partial<Record<keyof WindowPort, () => Promise<unknown>>> = {}) {
  const calls: string[] = [];
  let moved: () => void = () => undefined;
  let position = { x: 0, y: 40 };
  let maximized = false;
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
    isMaximized: () => Promise.resolve(maximized),
    currentMonitor: read(SCREEN),
    availableMonitors: read([SCREEN]),
    setAlwaysOnTop: write('alwaysOnTop'),
    setDecorations: write('decorations'),
    setResizable: write('resizable'),
    setClosable: write('closable'),
    setMinimizable: write('minimizable'),
    setMaximizable: write('maximizable'),
    setTitleBarStyle: write('titleBar'),
    // As the shell does: a maximized window leaves that state to take a size.
    setSize: (size) => {
      maximized = false;
      return write('size')(size);
    },
    setPosition: write('position'),
    setFocus: write('focus'),
    toggleMaximize: () => {
      maximized = !maximized;
      return write('toggleMaximize')();
    },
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
  const setMaximized = (on: boolean) => void (maximized = on);
  return { port, calls, moveTo, setMaximized };
}

/** Enters and leaves the compact mode, the pauses of the way out run at once. */
async function enterAndExit(compact: CompactWindow) {
  await compact.enterCompactMode();
  vi.useFakeTimers();
  const exited = compact.exitCompactMode();
  await vi.runAllTimersAsync();
  await exited;
  vi.useRealTimers();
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

    moveTo(800, 600);
    await vi.waitFor(() => expect(store.configuration.get('compactWindowPosition')).toEqual({ x: 800, y: 600 }));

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
    expect(calls.at(-1)).toBe('position {"x":800,"y":600}');
  });

  it.each([
    ['on the monitor', { x: 800, y: 600 }, [SCREEN], true],
    ['off every monitor (one was unplugged)', { x: 3000, y: 2000 }, [SCREEN], false],
    ['partly off the monitor', { x: 1000, y: 780 }, [SCREEN], false],
    ['under a panel, outside the work area', { x: 100, y: 0 }, [{ ...SCREEN, workArea: { position: { x: 0, y: 32 }, size: { width: 1280, height: 768 } } }], false],
    ['on a second monitor of scale 2', { x: 1500, y: 700 }, [SCREEN, { position: { x: 2560, y: 0 }, size: { width: 3840, height: 2160 }, scaleFactor: 2 }], true],
  ])('takes a stored place %s: %j', (_, place, monitors, shows) => {
    expect(placeShows(place, { width: 400, height: 50 }, monitors)).toBe(shows);
  });

  it('opens at the default place when no monitor shows the stored one', async () => {
    const { store } = stackStoreFrom('');
    store.configuration.set('compactWindowPosition', { x: 3000, y: 2000 });
    const { port, calls } = fakeWindow();
    const compact = new CompactWindow(port, store.configuration);
    expect(await compact.enterCompactMode()).toBe(true);
    expect(calls.at(-1)).toBe('position {"x":440,"y":40}');
  });

  it('maximizes a window again that was maximized, after its frame', async () => {
    const { store } = stackStoreFrom('');
    const { port, calls, setMaximized } = fakeWindow();
    setMaximized(true);
    const compact = new CompactWindow(port, store.configuration);
    await enterAndExit(compact);
    expect(calls.slice(-3)).toEqual(['size {"width":1280,"height":760}', 'toggleMaximize', 'focus']);
    expect(await port.isMaximized()).toBe(true);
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
