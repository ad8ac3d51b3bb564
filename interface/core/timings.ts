// Every delay and layout constant of the core, in one place.

/** Automatic save: this long after the last committed transaction. */
export const SAVE_DELAY_MS = 500;

/** A document whose save failed is written again this long after the failure, until a write succeeds. */
export const SAVE_RETRY_MS = 3_000;

/** A save makes its text in slices of about this long, so frames go on between them. */
export const SAVE_SLICE_MS = 2;

/** A save makes its text this many items at a time. */
export const SAVE_CHUNK_ITEMS = 250;

/** A save hands its text to the host in pieces of about this many characters. */
export const SAVE_PIECE_CHARS = 256 * 1024;

/** Lets the page draw and answer input before the work goes on (a task of its own, unclamped). */
export function yieldToFrames(): Promise<void> {
  if (typeof MessageChannel !== 'function') return new Promise((resolve) => setTimeout(resolve, 0));
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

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

/** The start-up document's text waits at most this long for the settings' answers to come first. */
export const READ_AHEAD_WAIT_MS = 100;

/** Resolves after `ms`. */
export function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
