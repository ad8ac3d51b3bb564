// The page's first code, kept small: errors are kept for the reporting
// client, and the start-up document is asked for and read while the rest of
// the interface's code loads and starts.
import { beginHandOver } from './core/hand-over';
import { isNativeShell } from './core/host';
import { prepareErrorReporting } from './system/error-reporting/start';

prepareErrorReporting();
if (isNativeShell()) beginHandOver();

import('./boot').catch((error: unknown) => console.error(error));
