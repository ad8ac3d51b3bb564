// When the interface's reporting client starts.

/** The client starts once the first screen is drawn, and at the latest this long after the page started. */
export const ERROR_REPORTING_LATEST_START_MS = 10_000;
