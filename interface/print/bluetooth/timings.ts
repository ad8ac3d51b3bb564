// Timing constants of the Bluetooth printer panel.

/** How long the copy button reads "Copied!". */
export const COPIED_MS = 2000;
