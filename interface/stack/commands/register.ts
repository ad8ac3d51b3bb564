// The stack commands that lower layers run by id, registered as this module loads.
import { commandFactory as make, registerCommands } from '../../core/command-registry';
import { OpenStackDialogCommand } from './open-stack-dialog';

registerCommands({
  OpenStackDialogCommand: make(OpenStackDialogCommand),
});
