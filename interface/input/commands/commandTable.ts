// The commands that input handlers, views and menus build by id: one
// constructor per id, each given (trigger, params, source).
import type { Command } from '../../core/command';
import type { ActionName } from '../actionTable';
import type { BindingCommandId } from '../keyboardBindings';
import {
  RemoveEmptyItemsCommand,
  SortFinishedItemsCommand,
  SortFinishedItemsInColumnCommand,
  TrashFinishedItemsCommand,
  TrashFinishedItemsInColumnCommand,
} from './cleanup';
import { CreateChildCommand, CreateItemCommand, CreateRootItemCommand } from './create';
import { DeleteSelectionCommand } from './delete';
import { ToggleColumnHeadersCommand, ToggleConnectorsCommand, ToggleFooterCommand, ToggleHelpCommand } from './display';
import { DuplicateSelectionCommand } from './duplicate';
import {
  ChangeEditCaretDownCommand,
  ChangeEditCaretUpCommand,
  ChangeTextCommand,
  EnterEditCommand,
  ExitEditCommand,
  NavigateLeftFromEditCommand,
  NavigateRightFromEditCommand,
} from './edit';
import { ChangeFinishedCommand, ToggleFinishedCommand } from './finish';
import { RedoCommand, UndoCommand } from './history';
import { IndentCommand, UnindentCommand } from './indent';
import {
  ExtendSelectionDownCommand,
  ExtendSelectionUpCommand,
  NavigateDownCommand,
  NavigateLeftCommand,
  NavigateRightCommand,
  NavigateUpCommand,
  SelectAllCommand,
  SelectFirstCommand,
  SelectLastCommand,
} from './navigate';
import { CancelDragCommand, OpenCommandMenuCommand, OpenMoveMenuCommand, OpenSearchDialogCommand } from './overlays';
import { MoveSelectionDownCommand, MoveSelectionFirstCommand, MoveSelectionLastCommand, MoveSelectionUpCommand } from './reorder';

export const COMMANDS = {
  CreateItemCommand,
  CreateChildCommand,
  CreateRootItemCommand,
  EnterEditCommand,
  ExitEditCommand,
  ChangeTextCommand,
  ChangeFinishedCommand,
  ToggleFinishedCommand,
  ChangeEditCaretUpCommand,
  ChangeEditCaretDownCommand,
  DeleteSelectionCommand,
  DuplicateSelectionCommand,
  MoveSelectionUpCommand,
  MoveSelectionDownCommand,
  MoveSelectionFirstCommand,
  MoveSelectionLastCommand,
  IndentCommand,
  UnindentCommand,
  NavigateUpCommand,
  NavigateDownCommand,
  NavigateLeftCommand,
  NavigateRightCommand,
  NavigateLeftFromEditCommand,
  NavigateRightFromEditCommand,
  ExtendSelectionUpCommand,
  ExtendSelectionDownCommand,
  SelectAllCommand,
  SelectFirstCommand,
  SelectLastCommand,
  RemoveEmptyItemsCommand,
  TrashFinishedItemsCommand,
  TrashFinishedItemsInColumnCommand,
  SortFinishedItemsCommand,
  SortFinishedItemsInColumnCommand,
  ToggleColumnHeadersCommand,
  ToggleConnectorsCommand,
  ToggleFooterCommand,
  ToggleHelpCommand,
  UndoCommand,
  RedoCommand,
  CancelDragCommand,
  OpenCommandMenuCommand,
  OpenSearchDialogCommand,
  OpenMoveMenu: OpenMoveMenuCommand,
} as const;

type Commands = typeof COMMANDS;
export type BuiltCommandId = keyof Commands;
/** Every id a caller may name; the bindings also name commands other families build. */
export type CommandId = BuiltCommandId | BindingCommandId;

export type CommandParams<K extends CommandId> = K extends BuiltCommandId
  ? ConstructorParameters<Commands[K]>[1]
  : Readonly<Record<string, unknown>> | undefined;

/** The action-table entry that causes the command, or its name. */
export type TriggerRef = ActionName | { readonly name: string };

type CommandConstructor = new (trigger: string, params?: unknown, source?: string) => Command<unknown>;

/** A new command for the id; undefined for an id whose command is not built. */
export function commandFor<K extends CommandId>(
  commandId: K,
  params: CommandParams<K>,
  trigger: TriggerRef,
  source?: string,
): Command<unknown> | undefined {
  const Constructor = (COMMANDS as Partial<Record<CommandId, CommandConstructor>>)[commandId];
  if (Constructor === undefined) return undefined;
  return new Constructor(typeof trigger === 'string' ? trigger : trigger.name, params, source);
}
