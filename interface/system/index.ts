// Updates, error reporting and the close handshake: what the shell mounts, and the commands that lower layers
// run by id.
import { commandFactory as make, registerCommands } from '../core/command-registry';
import { CheckForUpdatesCommand } from './updates/check-for-updates-command';

export { installCloseHandshake } from './closeHandshake';
export { startErrorReporting } from './error-reporting';
export { CheckForUpdatesCommand } from './updates/check-for-updates-command';
export { UpdateChecker, type UpdatePorts } from './updates/update-checker';
export { UpdateToasts } from './updates/UpdateToasts';
export { UpdateCheckerContext, useUpdateChecker } from './updates/useUpdateChecker';

registerCommands({
  CheckForUpdatesCommand: make(CheckForUpdatesCommand),
});
