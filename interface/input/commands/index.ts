// What views, menus and input handlers use of the editing commands.
export { commandFor, COMMANDS, type BuiltCommandId, type CommandId, type CommandParams, type TriggerRef } from './commandTable';
export { CommandKeyboardBindings } from './CommandKeyboardBindings';
export { EDIT_TRIGGERS, type EditTrigger } from './editTriggers';
export { orderKeysAfterSelection, orderKeysAtColumnEnd, reselectAfterRemoval } from './placement';
export { executeFromInput, isNothingToDo, runCommand } from './runCommand';
