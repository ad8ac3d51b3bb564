// The application's keyboard shortcuts: which keyboard entries are bound, in the order of
// registration (the order in which matching bindings run), with the command each builds.

import type { ActionEntry } from './actionTable';
import type { HotkeyOptions } from './registry';

export type KeyboardActionName = Extract<ActionEntry, { type: 'Keyboard' }>['name'];

/** The commands a binding builds, by id; `OpenMoveMenu` builds none and opens the move menu. */
export type BindingCommandId =
  | 'SelectAllCommand'
  | 'UndoCommand'
  | 'RedoCommand'
  | 'SelectFirstCommand'
  | 'SelectLastCommand'
  | 'DeleteSelectionCommand'
  | 'ToggleFinishedCommand'
  | 'NavigateDownCommand'
  | 'NavigateUpCommand'
  | 'NavigateRightCommand'
  | 'NavigateLeftCommand'
  | 'ExtendSelectionDownCommand'
  | 'ExtendSelectionUpCommand'
  | 'CancelDragCommand'
  | 'MoveSelectionUpCommand'
  | 'MoveSelectionDownCommand'
  | 'MoveSelectionFirstCommand'
  | 'MoveSelectionLastCommand'
  | 'EnterEditCommand'
  | 'CreateRootItemCommand'
  | 'CreateItemCommand'
  | 'CreateChildCommand'
  | 'DuplicateSelectionCommand'
  | 'CopyCommand'
  | 'PasteCommand'
  | 'CutCommand'
  | 'OpenPrintDialogCommand'
  | 'OpenStackDialogCommand'
  | 'ToggleHelpCommand'
  | 'OpenSettingsDialogCommand'
  | 'OpenCommandMenuCommand'
  | 'OpenSearchDialogCommand'
  | 'NewFileCommand'
  | 'OpenFileCommand'
  | 'CloseCurrentFileCommand'
  | 'OpenMoveMenu'
  | 'IndentCommand'
  | 'UnindentCommand'
  | 'NavigateLeftFromEditCommand'
  | 'NavigateRightFromEditCommand'
  | 'OpenTemplateDialogCommand';

export type BindingParams = Readonly<Record<string, unknown>>;

export interface KeyboardBinding {
  /** The keyboard entry: its keys, contexts and description; the command's trigger. */
  action: KeyboardActionName;
  command: BindingCommandId;
  /** Parameters of the command; none when absent. */
  params?: BindingParams;
  options: Required<HotkeyOptions>;
  /**
   * When the binding runs, the key's default is cancelled and the page's text selection
   * cleared: the key selects items, and the engine would select the page's text as well.
   */
  clearsTextSelection?: true;
}

const none: Required<HotkeyOptions> = { preventDefault: false, enableOnContentEditable: false };
const prevent: Required<HotkeyOptions> = { preventDefault: true, enableOnContentEditable: false };
const editable: Required<HotkeyOptions> = { preventDefault: false, enableOnContentEditable: true };
const preventEditable: Required<HotkeyOptions> = { preventDefault: true, enableOnContentEditable: true };

const enterSelectedItem: BindingParams = { trigger: 'ENTER_SELECTED_ITEM' };

export const KEYBOARD_BINDINGS: readonly KeyboardBinding[] = [
  { action: 'SelectAllWithKeyboard', command: 'SelectAllCommand', options: none, clearsTextSelection: true },
  { action: 'UndoWithKeyboard', command: 'UndoCommand', options: preventEditable },
  { action: 'RedoWithKeyboard', command: 'RedoCommand', options: preventEditable },
  { action: 'SelectFirstWithKeyboard', command: 'SelectFirstCommand', options: none },
  { action: 'SelectLastWithKeyboard', command: 'SelectLastCommand', options: none },
  { action: 'DeleteWithKeyboard', command: 'DeleteSelectionCommand', options: none },
  { action: 'DeleteWithKeyboardAlt', command: 'DeleteSelectionCommand', options: none },
  { action: 'ToggleFinishedWithKeyboard', command: 'ToggleFinishedCommand', options: none },
  { action: 'NavigateDownWithKeyboard', command: 'NavigateDownCommand', options: none },
  { action: 'NavigateUpWithKeyboard', command: 'NavigateUpCommand', options: none },
  { action: 'NavigateRightWithKeyboard', command: 'NavigateRightCommand', options: none },
  { action: 'NavigateLeftWithKeyboard', command: 'NavigateLeftCommand', options: none },
  { action: 'ExtendSelectionDownWithKeyboard', command: 'ExtendSelectionDownCommand', options: none },
  { action: 'ExtendSelectionUpWithKeyboard', command: 'ExtendSelectionUpCommand', options: none },
  { action: 'CancelDragWithEsc', command: 'CancelDragCommand', options: none },
  { action: 'MoveSelectionUpWithKeyboard', command: 'MoveSelectionUpCommand', options: none },
  { action: 'MoveSelectionDownWithKeyboard', command: 'MoveSelectionDownCommand', options: none },
  { action: 'MoveSelectionFirstWithKeyboard', command: 'MoveSelectionFirstCommand', options: none },
  { action: 'MoveSelectionLastWithKeyboard', command: 'MoveSelectionLastCommand', options: none },
  { action: 'EnterEditWithKeyboard', command: 'EnterEditCommand', params: enterSelectedItem, options: prevent },
  { action: 'CreateRootItemAndEnterEditWithKeyboard', command: 'CreateRootItemCommand', options: prevent },
  { action: 'EnterEditWithKeyboardAlt', command: 'EnterEditCommand', params: enterSelectedItem, options: none },
  { action: 'CreateItemWithKeyboard', command: 'CreateItemCommand', options: none },
  { action: 'CreateChildWithKeyboard', command: 'CreateChildCommand', options: none },
  { action: 'CreateChildFromEditWithKeyboard', command: 'CreateChildCommand', options: editable },
  { action: 'DuplicateSelectionWithKeyboard', command: 'DuplicateSelectionCommand', options: preventEditable },
  { action: 'CopyWithKeyboard', command: 'CopyCommand', options: prevent },
  { action: 'PasteWithKeyboard', command: 'PasteCommand', options: prevent },
  { action: 'CutWithKeyboard', command: 'CutCommand', options: prevent },
  { action: 'OpenPrintDialogWithKeyboard', command: 'OpenPrintDialogCommand', options: prevent },
  { action: 'OpenStackDialogWithKeyboard', command: 'OpenStackDialogCommand', options: prevent },
  { action: 'ToggleHelpWithKeyboard', command: 'ToggleHelpCommand', options: prevent },
  { action: 'OpenSettingsDialogWithKeyboard', command: 'OpenSettingsDialogCommand', options: prevent },
  { action: 'OpenCommandMenuWithKeyboard', command: 'OpenCommandMenuCommand', options: prevent },
  { action: 'OpenSearchDialogWithKeyboard', command: 'OpenSearchDialogCommand', options: prevent },
  { action: 'NewFileWithKeyboard', command: 'NewFileCommand', options: prevent },
  { action: 'OpenFileWithKeyboard', command: 'OpenFileCommand', options: prevent },
  { action: 'CloseCurrentFileWithKeyboard', command: 'CloseCurrentFileCommand', options: prevent },
  { action: 'MoveToItemWithKeyboard', command: 'OpenMoveMenu', options: prevent },
  { action: 'IndentSelectionWithKeyboard', command: 'IndentCommand', options: prevent },
  { action: 'UnindentSelectionWithKeyboard', command: 'UnindentCommand', options: prevent },
  { action: 'IndentItemFromEditWithKeyboard', command: 'IndentCommand', options: preventEditable },
  { action: 'UnindentItemFromEditWithKeyboard', command: 'UnindentCommand', options: preventEditable },
  { action: 'NavigateLeftFromEditWithKeyboard', command: 'NavigateLeftFromEditCommand', options: preventEditable },
  { action: 'NavigateRightFromEditWithKeyboard', command: 'NavigateRightFromEditCommand', options: preventEditable },
  // The key the menus show beside "New from Template".
  { action: 'OpenTemplateDialogWithKeyboard', command: 'OpenTemplateDialogCommand', options: prevent },
  // The keys the shortcuts panel lists for opening the stack dialog in either mode.
  { action: 'OpenLocalStackWithKeyboard', command: 'OpenStackDialogCommand', params: { mode: 'local' }, options: prevent },
  { action: 'OpenRemoteStackWithKeyboard', command: 'OpenStackDialogCommand', params: { mode: 'remote' }, options: prevent },
];
