// Delays of the update notifications.

/** After a successful installation the restart is requested this much later. */
export const RESTART_DELAY_MS = 1_000;

/** The "Up to Date" toast closes by itself after this long. */
export const UP_TO_DATE_TIMEOUT_MS = 3_000;
