// Turns the window that runs the interface into the compact strip of a local
// stack and back: the window's frame, flags and maximized state are saved on
// the way in and given back on the way out, and the strip's place is kept in
// the setting `compactWindowPosition` while it is dragged. A kept place that
// no monitor shows any more (one was unplugged) is not used.
import { action, makeObservable, observable } from 'mobx';
import type { ConfigurationStore } from '../../core/configuration-store';
import { wait } from '../../core/timings';
import { STACK_TEXTS } from '../texts';
import { DECORATIONS_SETTLE_MS, DECORATIONS_WAIT_MS, NUDGE_SETTLE_MS } from '../timings';
import type { Monitor, Position, Size, WindowPort } from './window-port';

/** The strip's size in logical pixels. */
export const COMPACT_SIZE: Size = { width: 400, height: 50 };
/** Without a stored place the strip sits this far below the top of its monitor. */
export const COMPACT_TOP_OFFSET = 40;

export interface SavedWindowState {
  width: number;
  height: number;
  x: number;
  y: number;
  decorations: boolean;
  resizable: boolean;
  closable: boolean;
  minimizable: boolean;
  maximizable: boolean;
  /** Maximized when it turned compact: maximized again on the way out. */
  maximized: boolean;
}

/** Whether a strip of this size at this logical place lies wholly inside the work area of one of the monitors. */
export function placeShows(place: Position, size: Size, monitors: readonly Monitor[]): boolean {
  return monitors.some((monitor) => {
    const m = monitor.scaleFactor;
    const area = monitor.workArea ?? monitor;
    const left = area.position.x / m;
    const top = area.position.y / m;
    return (
      place.x >= left &&
      place.y >= top &&
      place.x + size.width <= left + area.size.width / m &&
      place.y + size.height <= top + area.size.height / m
    );
  });
}

export class CompactWindow {
  isCompactMode = false;
  /** The text of the last failure to enter. */
  lastError = '';
  private saved: SavedWindowState | undefined;
  private stopMoved: (() => void) | undefined;
  private entering = false;

  constructor(
    private readonly window: WindowPort,
    private readonly configuration: ConfigurationStore,
    private readonly size: Size = COMPACT_SIZE,
  ) {
    makeObservable<CompactWindow, 'setCompactMode'>(this, { isCompactMode: observable, setCompactMode: action });
  }

  /** The state that exit gives back; present while the compact mode is on. */
  get savedState(): SavedWindowState | undefined {
    return this.saved;
  }

  /**
   * Shrinks the window to the strip; true when the compact mode is on. A second
   * call while one runs, or while the mode is on, changes nothing. After a
   * failure the window gets back what it had, as far as it can.
   */
  async enterCompactMode(): Promise<boolean> {
    if (this.isCompactMode || this.entering) return this.isCompactMode;
    this.entering = true;
    const win = this.window;
    try {
      const [inner, outer, scale, decorations, resizable, closable, minimizable, maximizable, maximized] = await Promise.all([
        win.innerSize(),
        win.outerPosition(),
        win.scaleFactor(),
        win.isDecorated(),
        win.isResizable(),
        win.isClosable(),
        win.isMinimizable(),
        win.isMaximizable(),
        win.isMaximized(),
      ]);
      this.saved = {
        width: Math.round(inner.width / scale),
        height: Math.round(inner.height / scale),
        x: Math.round(outer.x / scale),
        y: Math.round(outer.y / scale),
        decorations,
        resizable,
        closable,
        minimizable,
        maximizable,
        maximized,
      };
      await win.setAlwaysOnTop(true);
      await win.setDecorations(false);
      await win.setResizable(false);
      await win.setSize(this.size);
      await this.place();
      this.stopMoved = await win.onMoved(() => void this.keepPosition());
      this.setCompactMode(true);
      return true;
    } catch (error) {
      console.error(STACK_TEXTS.enterFailed, error);
      this.lastError = error instanceof Error ? error.message : String(error);
      if (this.saved !== undefined) await this.restore(this.saved, false);
      this.saved = undefined;
      return false;
    } finally {
      this.entering = false;
    }
  }

  /** Gives the window back its saved frame and flags; a failed step is logged and the others still run. */
  async exitCompactMode(): Promise<void> {
    this.stopMoved?.();
    this.stopMoved = undefined;
    console.log(STACK_TEXTS.exitStarting, this.saved);
    const saved = this.saved;
    if (saved === undefined) {
      console.log(STACK_TEXTS.exitNoState);
      await this.bestEffort([
        () => this.window.setAlwaysOnTop(false),
        () => this.window.setDecorations(true),
        () => this.window.setResizable(true),
      ]);
      this.setCompactMode(false);
      return;
    }
    await this.restore(saved, true);
    this.saved = undefined;
    console.log(STACK_TEXTS.exitComplete);
    this.setCompactMode(false);
  }

  /** Drops the moved-event subscription (the view that owned it is gone). */
  dispose(): void {
    this.stopMoved?.();
    this.stopMoved = undefined;
  }

  private setCompactMode(on: boolean): void {
    this.isCompactMode = on;
  }

  /** The stored place while a monitor shows it, else centred 40 px below the top of the current monitor (best effort). */
  private async place(): Promise<void> {
    const stored = this.configuration.get('compactWindowPosition');
    if (stored !== undefined && (await this.shows(stored))) {
      await this.window.setPosition({ x: stored.x, y: stored.y });
      return;
    }
    try {
      const monitor = await this.window.currentMonitor();
      if (monitor === null) return;
      const m = monitor.scaleFactor;
      await this.window.setPosition({
        x: Math.round(monitor.position.x / m + (monitor.size.width / m - this.size.width) / 2),
        y: Math.round(monitor.position.y / m + COMPACT_TOP_OFFSET),
      });
    } catch {
      // The strip stays where the window was.
    }
  }

  /** Whether the strip would show at the place; one that cannot be checked is taken as it is. */
  private async shows(place: Position): Promise<boolean> {
    try {
      const monitors = await this.window.availableMonitors();
      return monitors.length === 0 || placeShows(place, this.size, monitors);
    } catch {
      return true;
    }
  }

  private async keepPosition(): Promise<void> {
    try {
      const [position, scale] = await Promise.all([this.window.outerPosition(), this.window.scaleFactor()]);
      action(() =>
        this.configuration.set('compactWindowPosition', { x: Math.round(position.x / scale), y: Math.round(position.y / scale) }),
      )();
    } catch {
      // A place that cannot be stored is only not remembered.
    }
  }

  private async restore(saved: SavedWindowState, announce: boolean): Promise<void> {
    const win = this.window;
    const say = (...line: unknown[]) => {
      if (announce) console.log(...line);
    };
    const steps: (() => Promise<void>)[] = [
      async () => {
        say(STACK_TEXTS.exitAlwaysOnTop);
        await win.setAlwaysOnTop(false);
      },
      async () => {
        say(STACK_TEXTS.exitFlags);
        await win.setClosable(saved.closable);
        await win.setMinimizable(saved.minimizable);
        await win.setMaximizable(saved.maximizable);
      },
      async () => {
        say(STACK_TEXTS.exitPosition, saved.x, saved.y);
        await win.setPosition({ x: saved.x, y: saved.y });
      },
    ];
    if (saved.decorations) {
      steps.push(async () => {
        say(STACK_TEXTS.exitTitleBar);
        await win.setTitleBarStyle('visible').catch((error: unknown) => console.log(STACK_TEXTS.exitTitleBarFailed, error));
      });
    }
    const size = { width: saved.width, height: saved.height };
    steps.push(
      async () => {
        say(STACK_TEXTS.exitResizable, saved.resizable);
        await win.setResizable(saved.resizable);
      },
      async () => {
        say(STACK_TEXTS.exitSize, saved.width, saved.height);
        await win.setSize(size);
      },
    );
    if (saved.decorations) {
      steps.push(async () => {
        say(STACK_TEXTS.exitWaitDecorations);
        await wait(DECORATIONS_WAIT_MS);
        say(STACK_TEXTS.exitDecorations);
        await win.setDecorations(true);
        await wait(DECORATIONS_SETTLE_MS);
        await win.setSize({ width: saved.width + 1, height: saved.height });
        await wait(NUDGE_SETTLE_MS);
        await win.setSize(size);
      });
    }
    if (saved.maximized) {
      steps.push(async () => {
        say(STACK_TEXTS.exitMaximize);
        if (!(await win.isMaximized())) await win.toggleMaximize();
      });
    }
    steps.push(async () => {
      say(STACK_TEXTS.exitFocus);
      await win.setFocus();
    });
    await this.bestEffort(steps, announce);
  }

  /** Runs every step in order; the first failure is logged, later ones are only skipped past. */
  private async bestEffort(steps: readonly (() => Promise<void>)[], announce = true): Promise<void> {
    let failed = false;
    for (const step of steps) {
      try {
        await step();
      } catch (error) {
        if (!failed && announce) console.error(STACK_TEXTS.exitFailed, error);
        failed = true;
      }
    }
  }
}
