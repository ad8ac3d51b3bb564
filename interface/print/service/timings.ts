// Timing constants of the print flow.

/** How long the preview's spinner stays after a render ends. */
export const LOADING_DELAY_MS = 300;
