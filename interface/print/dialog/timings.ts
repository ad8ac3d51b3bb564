// Timing constants of the print dialog.

/** How long the copy button reads "Copied!". */
export const COPIED_MS = 2000;
