// The interface's error-reporting client, started once the first screen is drawn.
import { captureException, init, type BrowserOptions, type ErrorEvent } from '@sentry/browser';
import { hostErrorEndpoint, hostHomeFolders } from '../../core/host';
import { consentFilter } from './consent';
import { ERROR_REPORTING_TEXTS as T } from './texts';
import { withoutConsoleValues, withoutHomeFolders } from './scrub';

/**
 * The client's options. Nothing may leave without consent, so what does not
 * pass the filter is off: client reports and sessions. Events never carry the
 * user, the home folder or the values logged to the console.
 */
export function errorReportingOptions(
  dsn: string | undefined,
  homes: readonly string[],
  filter: (event: ErrorEvent) => Promise<ErrorEvent | null> = consentFilter,
): BrowserOptions {
  return {
    dsn: dsn || undefined,
    environment: 'production',
    dataCollection: { userInfo: false },
    sendClientReports: false,
    integrations: (defaults) => defaults.filter((integration) => integration.name !== 'BrowserSession'),
    beforeBreadcrumb: (breadcrumb) => withoutConsoleValues(breadcrumb),
    beforeSend: async (event) => {
      const passed = await filter(event);
      return passed ? withoutHomeFolders(passed, homes) : null;
    },
  };
}

export function initErrorReporting(): void {
  console.log(T.initializing);
  init(errorReportingOptions(hostErrorEndpoint(), hostHomeFolders()));
  console.log(T.initialized);
}

/** Reports the errors met before the client started, each as its own event. */
export function reportEarlyErrors(errors: readonly unknown[]): void {
  for (const error of errors) captureException(error);
}
