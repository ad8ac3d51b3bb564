// Before the window closes or the program restarts, the host asks the page to
// write what is pending ("close-requested") and waits, a few seconds at most,
// until the page answers "close-ready". A page that must ask its user first
// says so ("close-held": the host then waits without a bound) and may keep
// the window open after all ("close-cancelled").
import { invoke, listen } from '../core/host';

export const CLOSE_REQUESTED_EVENT = 'close-requested';
export const CLOSE_READY_EVENT = 'close-ready';
export const CLOSE_HELD_EVENT = 'close-held';
export const CLOSE_CANCELLED_EVENT = 'close-cancelled';

function emit(event: string): Promise<unknown> {
  return invoke('plugin:event|emit', { event, payload: null });
}

/**
 * Answers each close request once flush has ended: ready, or cancelled when it answers false.
 * Flush calls `hold` before it asks the user. A failed flush is logged and never holds the
 * close. Resolves with the function that stops listening.
 */
export function installCloseHandshake(flush: (hold: () => void) => Promise<boolean>): Promise<() => Promise<void>> {
  return listen(CLOSE_REQUESTED_EVENT, async () => {
    let close = true;
    const hold = () => void emit(CLOSE_HELD_EVENT).catch((error) => console.error('Failed to hold the close:', error));
    try {
      close = await flush(hold);
    } catch (error) {
      console.error('Failed to write pending changes before closing:', error);
    }
    try {
      await emit(close ? CLOSE_READY_EVENT : CLOSE_CANCELLED_EVENT);
    } catch (error) {
      console.error('Failed to answer the close request:', error);
    }
  });
}
