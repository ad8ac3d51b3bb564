// Timing constants and limits of the stacks.

/** The event stream is reopened this long after each connection. */
export const REOPEN_STREAM_MS = 60_000;
/** A stream that has not connected after this long is given up and reopened later. */
export const CONNECT_TIMEOUT_MS = 15_000;
/** The wait before a stream that was given up is opened again. */
export const RETRY_STREAM_MS = 10_000;
/** A start request that has not been answered after this long fails. */
export const START_TIMEOUT_MS = 30_000;
/** The largest stack text accepted from the service, in UTF-16 units. */
export const MAX_STACK_PAYLOAD = 2 * 1024 * 1024;

/** The runner's timer is recomputed this often. */
export const TIMER_REFRESH_MS = 100;
/** The runner blinks this long when it is shown. */
export const RUNNER_START_MS = 600;

/** Pauses while the window gets its decorations back. */
export const DECORATIONS_WAIT_MS = 120;
export const DECORATIONS_SETTLE_MS = 100;
export const NUDGE_SETTLE_MS = 20;
