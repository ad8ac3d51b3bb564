// Runs commands for input handlers, views and menus. A command that finds
// nothing to do changes nothing and is no error; other failures are logged.
import type { Command } from '../../core/command';
import type { RootStore } from '../../core/root-store';
import { TEXT as CORE_TEXT } from '../../core/texts';
import { commandFor, type CommandId, type CommandParams, type TriggerRef } from './commandTable';
import { TEXT } from './texts';

export function isNothingToDo(error: unknown): boolean {
  return error instanceof Error && error.message.startsWith(CORE_TEXT.noOperationsToCommit);
}

/** Executes a built command through the store's command manager. */
export function executeFromInput(store: RootStore, command: Command<unknown>, label: string = command.constructor.name): void {
  try {
    store.commands.executeCommand(command);
  } catch (error) {
    if (!isNothingToDo(error)) console.error(TEXT.commandFailed(label), error);
  }
}

/** Builds the command for the id and executes it. */
export function runCommand<K extends CommandId>(
  store: RootStore,
  commandId: K,
  params: CommandParams<K>,
  trigger: TriggerRef,
  source?: string,
): void {
  const command = commandFor(commandId, params, trigger, source);
  if (command === undefined) {
    console.warn(TEXT.commandNotBuilt(commandId));
    return;
  }
  executeFromInput(store, command, commandId);
}
