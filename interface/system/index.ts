export { initErrorReporting } from './error-reporting';
