export { initErrorReporting } from './init';
export { readErrorReportingConsent } from './consent';
