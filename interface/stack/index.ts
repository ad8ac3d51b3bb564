// Stacks: the stack store the root store is built with, what the shell mounts,
// and the commands that lower layers run by id.
import './commands/register';

export { StackDialog } from './dialog/StackDialog';
export { StackRunner } from './runner/StackRunner';
export { useLocalStackWindow } from './runner/useLocalStackWindow';
export { createStackStore } from './store/stack-store';
