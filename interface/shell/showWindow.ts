import { invoke } from '../core/host';

/** Asks the host to show the window, without waiting for the answer. */
export function showWindow(): void {
  invoke('show_window').catch((error: unknown) => console.error(error));
}
