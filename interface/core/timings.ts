// Every delay and layout constant of the core, in one place.

/** Automatic save: this long after the last committed transaction. */
export const SAVE_DELAY_MS = 500;

/** `isResizing` clears this long after the last large width change. */
export const RESIZE_SETTLE_MS = 100;

/** `disableTransitions` clears this long after `isResizing` cleared. */
export const TRANSITIONS_SETTLE_MS = 1_000;

/** Width changes up to this many pixels are not a resize. */
export const RESIZE_THRESHOLD_PX = 5;

/** Minimum width of one column, in CSS pixels. */
export const MIN_COLUMN_WIDTH = 350;

/** Runs `callback` on the next turn of the event loop. */
export function nextTurn(callback: () => void): void {
  setTimeout(callback, 0);
}

/** Runs `callback` on the next display frame. */
export function nextFrame(callback: () => void): void {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => callback());
  else setTimeout(callback, 16);
}
