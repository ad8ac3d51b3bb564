// The reporting client is code the first screen does without: it loads once
// that screen is drawn, and reports what the page met before it started.
import { keepEarlyErrors, takeEarlyErrors } from './early-errors';
import { ERROR_REPORTING_LATEST_START_MS } from './timings';

let started: Promise<void> | undefined;

/** Loads and starts the client, then hands it the errors kept until then; once. A failure is logged. */
export function startErrorReporting(): Promise<void> {
  started ??= import('./init')
    .then(({ initErrorReporting, reportEarlyErrors }) => {
      initErrorReporting();
      reportEarlyErrors(takeEarlyErrors());
    })
    .catch((error: unknown) => console.error(error));
  return started;
}

/** As the page starts: errors are kept from now, and the client starts at the latest after a while. */
export function prepareErrorReporting(): void {
  keepEarlyErrors();
  setTimeout(() => void startErrorReporting(), ERROR_REPORTING_LATEST_START_MS);
}
