// Before the window closes or the program restarts, the host asks the page to
// write what is pending ("close-requested") and waits, a few seconds at most,
// until the page answers "close-ready".
import { invoke, listen } from '../core/host';

export const CLOSE_REQUESTED_EVENT = 'close-requested';
export const CLOSE_READY_EVENT = 'close-ready';

/**
 * Answers each close request once flush has ended; a failed flush is logged
 * and never holds the close. Resolves with the function that stops listening.
 */
export function installCloseHandshake(flush: () => Promise<void>): Promise<() => Promise<void>> {
  return listen(CLOSE_REQUESTED_EVENT, async () => {
    try {
      await flush();
    } catch (error) {
      console.error('Failed to write pending changes before closing:', error);
    }
    try {
      await invoke('plugin:event|emit', { event: CLOSE_READY_EVENT, payload: null });
    } catch (error) {
      console.error('Failed to answer the close request:', error);
    }
  });
}
