export { startErrorReporting } from './start';
export { readErrorReportingConsent } from './consent';
