export { prepareErrorReporting, startErrorReporting } from './start';
export { readErrorReportingConsent } from './consent';
