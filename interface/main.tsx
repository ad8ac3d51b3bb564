// The page's first code, kept small: errors are kept for the reporting
// client, and the start-up document is asked for and read while the rest of
// the interface's code loads and starts.
import { beginHandOver } from './core/hand-over';
import { isNativeShell } from './core/host';
import { beginSettingsReadAhead } from './core/settings-read-ahead';
import { prepareErrorReporting } from './system/error-reporting/start';

prepareErrorReporting();
// The settings are asked for first: their answers then come ahead of the document's text.
if (isNativeShell()) beginHandOver(beginSettingsReadAhead());

import('./boot').catch((error: unknown) => console.error(error));
