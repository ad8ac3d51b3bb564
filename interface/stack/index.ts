// Stacks: the stack store the root store is built with, what the shell mounts,
// and the commands that lower layers run by id.
import { commandFactory as make, registerCommands } from '../core/command-registry';
import { OpenStackDialogCommand } from './commands/open-stack-dialog';

export { StackDialog } from './dialog/StackDialog';
export { StackRunner } from './runner/StackRunner';
export { useLocalStackWindow } from './runner/useLocalStackWindow';
export { createStackStore } from './store/stack-store';

registerCommands({
  OpenStackDialogCommand: make(OpenStackDialogCommand),
});
