// How the views run commands by id: the pointer and clipboard commands built
// here, the commands the higher layers register (files, trash, print, ...), every
// other id through the editing commands' table.
import type { Command } from '../core/command';
import { commandFactory as make, registerCommands, registeredCommand, type CommandFactory } from '../core/command-registry';
import type { RootStore } from '../core/root-store';
import { commandFor, isNothingToDo, type CommandId, type CommandParams } from '../input/commands';
import { CopyCommand, CutCommand, PasteCommand } from './clipboard/clipboardCommands';
import { VIEW_TEXTS } from './texts';
import { DuplicateSelectionWithDragCommand, MoveSelectionWithDragCommand } from './pointer/dropCommands';
import { AddToSelectionCommand, ChangeEditCaretCommand, ExtendSelectionCommand, SelectCommand } from './pointer/selectCommands';

type Params = Readonly<Record<string, unknown>> | undefined;

/** The commands built outside the editing commands' table, by id. */
export const VIEW_COMMANDS: Readonly<Record<string, CommandFactory>> = {
  SelectCommand: make(SelectCommand),
  AddToSelectionCommand: make(AddToSelectionCommand),
  ExtendSelectionCommand: make(ExtendSelectionCommand),
  ChangeEditCaretCommand: make(ChangeEditCaretCommand),
  MoveSelectionWithDragCommand: make(MoveSelectionWithDragCommand),
  DuplicateSelectionWithDragCommand: make(DuplicateSelectionWithDragCommand),
  CopyCommand: make(CopyCommand),
  CutCommand: make(CutCommand),
  PasteCommand: make(PasteCommand),
};
registerCommands(VIEW_COMMANDS);

/** Builds the command of an id, or undefined when no table knows it. */
export function viewCommandFor(commandId: string, params: Params, trigger: string): Command<never> | undefined {
  return registeredCommand(commandId, params, trigger) ?? editingCommandFor(commandId, params, trigger);
}

/** Runs a command by id; a failure is written to the console, never thrown at the view. */
export function runViewCommand(store: RootStore, commandId: string, params: Params, trigger: string, source?: string): void {
  const command = viewCommandFor(commandId, params, trigger);
  if (command === undefined) {
    console.warn(VIEW_TEXTS.commandNotBuilt(commandId));
    return;
  }
  try {
    store.commands.executeCommand(command, source);
  } catch (error) {
    if (!isNothingToDo(error)) console.error(commandId, error);
  }
}

function editingCommandFor(commandId: string, params: Params, trigger: string): Command<never> | undefined {
  return commandFor(commandId as CommandId, params as CommandParams<CommandId>, { name: trigger }) as Command<never> | undefined;
}
