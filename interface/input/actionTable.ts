// Every named action of the interface: how it is triggered (keys per platform, a mouse
// button with an optional modifier, or nothing for automatic actions), the contexts in
// which it applies, and how it is described. Commands carry one entry as their trigger.

import type { InterfaceContext } from './contexts';

export type ActionType = 'Keyboard' | 'Mouse' | 'Automatic';

export const ACTION_CATEGORIES = [
  'editing',
  'creation',
  'selection',
  'system',
  'actions',
  'status',
  'move',
  'drag_drop',
  'file_management',
  'command_menu',
  'move_menu',
  'search_dialog',
  'trash_menu',
  'print_dialog',
  'stack_dialog',
  'settings_dialog',
  'files_dialog',
  'template_dialog',
] as const;
export type ActionCategory = (typeof ACTION_CATEGORIES)[number];

export type MouseModifier = '' | 'ctrl' | 'meta' | 'shift';

interface EntryFields {
  context: readonly InterfaceContext[];
  description: string;
  showInContextualHelp: boolean;
  showInDocumentation: boolean;
  category: ActionCategory;
}

export interface KeyboardActionEntry<N extends string = string> extends EntryFields {
  name: N;
  type: 'Keyboard';
  /** Shortcut string on Windows-style platforms (Linux included); empty for no key. */
  winKeys: string;
  /** Shortcut string on macOS; empty for no key. */
  macKeys: string;
}

export interface MouseActionEntry<N extends string = string> extends EntryFields {
  name: N;
  type: 'Mouse';
  mouseButton: 'primary';
  winModifier: MouseModifier;
  macModifier: MouseModifier;
}

export interface AutomaticActionEntry<N extends string = string> extends EntryFields {
  name: N;
  type: 'Automatic';
}

interface Flags {
  help?: boolean;
  doc?: boolean;
}

function keyboard<const N extends string>(
  name: N,
  winKeys: string,
  macKeys: string,
  context: readonly InterfaceContext[],
  category: ActionCategory,
  description: string,
  { help = true, doc = true }: Flags = {},
): KeyboardActionEntry<N> {
  return {
    name,
    type: 'Keyboard',
    winKeys,
    macKeys,
    context,
    description,
    showInContextualHelp: help,
    showInDocumentation: doc,
    category,
  };
}

function mouse<const N extends string>(
  name: N,
  winModifier: MouseModifier,
  macModifier: MouseModifier,
  context: readonly InterfaceContext[],
  category: ActionCategory,
  description: string,
  { help = false, doc = true }: Flags = {},
): MouseActionEntry<N> {
  return {
    name,
    type: 'Mouse',
    mouseButton: 'primary',
    winModifier,
    macModifier,
    context,
    description,
    showInContextualHelp: help,
    showInDocumentation: doc,
    category,
  };
}

function automatic<const N extends string>(
  name: N,
  context: readonly InterfaceContext[],
  category: ActionCategory,
  description: string,
): AutomaticActionEntry<N> {
  return { name, type: 'Automatic', context, description, showInContextualHelp: false, showInDocumentation: false, category };
}

/** All entries, in table order. Undo and redo also apply with nothing selected ("none"). */
export const ACTION_ENTRIES = [
  keyboard('EnterEditWithKeyboard', 'enter', 'enter', ['selection'], 'editing', 'Enter edit mode.'),
  keyboard('EnterEditWithKeyboardAlt', 'f2', 'f2', ['selection'], 'editing', 'Enter edit mode. (Alternative)', { help: false }),
  mouse('EnterEditWithMouse', '', '', ['selection'], 'editing', 'Double click to enter edit mode.'),
  keyboard('CreateRootItemAndEnterEditWithKeyboard', 'enter', 'enter', ['none'], 'creation', 'Create a new root item.'),
  keyboard('CreateItemWithKeyboard', 'shift+enter', 'shift+enter', ['selection'], 'creation', 'Create a new item.'),
  keyboard('CreateChildWithKeyboard', 'ctrl+enter', 'meta+enter', ['selection'], 'creation', 'Create a child item.'),
  mouse('SelectWithLeftClick', '', '', ['selection'], 'selection', 'Select an item with a left click.'),
  mouse('AddToSelectionWithMouse', 'ctrl', 'meta', ['selection'], 'selection', 'Add an item to the selection.', { help: true }),
  mouse('ExtendSelectionWithMouse', 'shift', 'shift', ['selection'], 'selection', 'Extend the selection to include an item.', { help: true }),
  keyboard('ToggleHelpWithKeyboard', 'f1', 'f1', ['none', 'selection'], 'system', 'Toggle help display.', { help: false }),
  keyboard('SelectAllWithKeyboard', 'ctrl+a', 'meta+a', ['selection'], 'selection', 'Select all items in a column.'),
  keyboard('DeleteWithKeyboard', 'delete', 'delete', ['selection'], 'actions', 'Delete the selection.'),
  keyboard('DeleteWithKeyboardAlt', 'backspace', 'backspace', ['selection'], 'actions', 'Delete the selection. (Alternative)'),
  keyboard('CopyWithKeyboard', 'ctrl+c', 'meta+c', ['selection'], 'actions', 'Copy the selection.'),
  mouse('CopyWithMouse', '', '', ['selection'], 'actions', 'Copy the selection using the context menu.'),
  keyboard('CutWithKeyboard', 'ctrl+x', 'meta+x', ['selection'], 'actions', 'Cut the selection.'),
  mouse('CutWithMouse', '', '', ['selection'], 'actions', 'Cut the selection using the context menu.'),
  keyboard('PasteWithKeyboard', 'ctrl+v', 'meta+v', ['selection'], 'actions', 'Paste items.'),
  mouse('PasteWithMouse', '', '', ['selection'], 'actions', 'Paste items using the context menu.'),
  keyboard('ToggleFinishedWithKeyboard', 'space', 'space', ['selection'], 'status', 'Toggle the finished status.'),
  keyboard('DuplicateSelectionWithKeyboard', 'ctrl+d', 'meta+d', ['selection'], 'actions', 'Duplicate the selection.'),
  mouse('DuplicateSelectionWithMouse', '', '', ['selection'], 'actions', 'Duplicate the selection using the context menu.'),
  keyboard('NavigateUpWithKeyboard', 'arrowup', 'arrowup', ['selection'], 'selection', 'Select the item above.'),
  keyboard('NavigateDownWithKeyboard', 'arrowdown', 'arrowdown', ['selection'], 'selection', 'Select the item below.'),
  keyboard('NavigateLeftWithKeyboard', 'arrowleft', 'arrowleft', ['selection'], 'selection', 'Select the item to the left.'),
  keyboard('NavigateRightWithKeyboard', 'arrowright', 'arrowright', ['selection'], 'selection', 'Select the item to the right.'),
  keyboard('ExtendSelectionUpWithKeyboard', 'shift+arrowup', 'shift+arrowup', ['selection'], 'selection', 'Extend the selection upward.'),
  keyboard('ExtendSelectionDownWithKeyboard', 'shift+arrowdown', 'shift+arrowdown', ['selection'], 'selection', 'Extend the selection downward.'),
  keyboard('SelectFirstWithKeyboard', 'home', 'home', ['selection'], 'selection', 'Select the first item in the column.'),
  keyboard('SelectLastWithKeyboard', 'end', 'end', ['selection'], 'selection', 'Select the last item in the column.'),
  keyboard('MoveSelectionUpWithKeyboard', 'ctrl+arrowup', 'meta+arrowup', ['selection'], 'move', 'Move the selection up.'),
  keyboard('MoveSelectionDownWithKeyboard', 'ctrl+arrowdown', 'meta+arrowdown', ['selection'], 'move', 'Move the selection down.'),
  keyboard('MoveSelectionFirstWithKeyboard', 'ctrl+home', 'meta+home', ['selection'], 'move', 'Move the selection to the top of the column.'),
  keyboard('MoveSelectionLastWithKeyboard', 'ctrl+end', 'meta+end', ['selection'], 'move', 'Move the selection to the bottom of the column.'),
  keyboard('UndoWithKeyboard', 'ctrl+z', 'meta+z', ['selection', 'edition', 'none'], 'actions', 'Undo the last action.'),
  keyboard('RedoWithKeyboard', 'ctrl+y', 'meta+shift+z', ['selection', 'edition', 'none'], 'actions', 'Redo the last undone action.'),
  mouse('MoveSelectionWithDrag', '', '', ['drag'], 'selection', 'Move the selection by dragging.', { help: true }),
  mouse('DuplicateSelectionWithDrag', 'ctrl', 'meta', ['drag'], 'drag_drop', 'Duplicate the selection by dragging.', { help: true }),
  mouse('MoveToItemWithCommandMenu', '', '', ['selection'], 'selection', 'Move selection via command menu.', { doc: false }),
  keyboard('MoveToItemWithKeyboard', 'ctrl+arrowleft', 'meta+arrowleft', ['selection'], 'move', 'Move selection to a new parent.'),
  keyboard('CancelDragWithEsc', 'esc', 'esc', ['drag'], 'drag_drop', 'Cancel the drag action.'),
  mouse('CancelDragWithMouseUp', '', '', ['drag'], 'drag_drop', 'Cancel drag with mouse up.'),
  keyboard('IndentSelectionWithKeyboard', 'tab', 'tab', ['selection'], 'move', 'Indent selection as children of the previous item.'),
  keyboard('UnindentSelectionWithKeyboard', 'shift+tab', 'shift+tab', ['selection'], 'move', 'Unindent selection to parent level.'),
  keyboard('ChangeTextWithKeyboard', 'any', 'any', ['edition'], 'editing', 'Change the text of an item.', { help: false, doc: false }),
  keyboard('IndentItemFromEditWithKeyboard', 'tab', 'tab', ['edition'], 'editing', 'Indent(move) current selection as child of the previous item.'),
  keyboard('UnindentItemFromEditWithKeyboard', 'shift+tab', 'shift+tab', ['edition'], 'editing', 'Unindent(move) current selection to parent level.'),
  keyboard('NavigateLeftFromEditWithKeyboard', 'alt+arrowleft', 'meta+arrowleft', ['edition'], 'editing', 'Navigate to parent item.'),
  keyboard('NavigateRightFromEditWithKeyboard', 'alt+arrowright', 'meta+arrowright', ['edition'], 'editing', 'Navigate to first child item.'),
  keyboard('CreateItemFromEditWithKeyboard', 'enter', 'enter', ['edition'], 'editing', 'Create a new item.'),
  keyboard('CreateChildFromEditWithKeyboard', 'ctrl+enter', 'meta+enter', ['edition'], 'editing', 'Create a child item.'),
  keyboard('ExitEditWithKeyboard', 'esc', 'esc', ['edition'], 'editing', 'Exit edit mode.'),
  mouse('ExitEditWithMouse', '', '', ['edition'], 'editing', 'Exit by clicking outside.'),
  keyboard('ChangeEditCaretUpWithKeyboard', 'arrowup', 'arrowup', ['edition'], 'editing', 'Move caret up.', { help: false }),
  keyboard('ChangeEditCaretDownWithKeyboard', 'arrowdown', 'arrowdown', ['edition'], 'editing', 'Move caret down.', { help: false }),
  mouse('ChangeEditCaretWithMouse', '', '', ['edition'], 'editing', 'Move caret to another element.'),
  keyboard('OpenPrintDialogWithKeyboard', 'ctrl+p', 'meta+p', ['selection'], 'file_management', 'Open the print dialog.'),
  mouse('OpenPrintDialogWithMouse', '', '', ['selection'], 'file_management', 'Open print dialog via menu.'),
  mouse('OpenStackDialogWithMouse', '', '', ['selection'], 'file_management', 'Open stack dialog via menu.'),
  keyboard('OpenStackDialogWithKeyboard', 'ctrl+l', 'meta+l', ['selection'], 'file_management', 'Open the stack dialog.'),
  keyboard('OpenLocalStackWithKeyboard', 'ctrl+shift+l', 'meta+shift+l', ['selection'], 'file_management', 'Open the local stack dialog.'),
  keyboard('OpenRemoteStackWithKeyboard', 'ctrl+alt+l', 'meta+alt+l', ['selection'], 'file_management', 'Open the remote stack dialog.'),
  keyboard('OpenSettingsDialogWithKeyboard', 'ctrl+,', 'meta+,', ['none', 'selection'], 'system', 'Open settings dialog'),
  mouse('OpenSettingsDialogWithMouse', '', '', ['selection'], 'system', 'Open settings dialog with mouse'),
  keyboard('CheckForUpdatesWithKeyboard', '', '', ['none', 'edition', 'selection'], 'system', 'Check for application updates', { help: false, doc: false }),
  mouse('CheckForUpdatesWithMouse', '', '', ['selection'], 'system', 'Check for application updates with mouse', { doc: false }),
  keyboard('OpenCommandMenuWithKeyboard', 'ctrl+k', 'meta+k', ['none', 'selection', 'nofile'], 'system', 'Open command menu'),
  keyboard('OpenSearchDialogWithKeyboard', 'ctrl+f', 'meta+f', ['none', 'selection'], 'system', 'Search tasks'),
  mouse('CreateItemWithMenu', '', '', ['selection'], 'creation', 'Create a new item using side menu.'),
  mouse('CreateItemWithColumnMenu', '', '', ['selection'], 'creation', 'Create a new item using side menu.'),
  mouse('ChangeFinishedWithMouse', '', '', ['selection'], 'status', 'Change the finished status using the mouse.'),
  mouse('CloseCurrentFileWithMouse', '', '', ['selection', 'none'], 'file_management', 'Close the current file using the menu.'),
  keyboard('CloseCurrentFileWithKeyboard', 'ctrl+shift+w', 'meta+shift+w', ['selection', 'none'], 'file_management', 'Close the current file.', { help: false }),
  mouse('NewFileWithMouse', '', '', ['selection', 'nofile'], 'file_management', 'Create a new file using the menu.'),
  keyboard('NewFileWithKeyboard', 'ctrl+n', 'meta+n', ['selection', 'nofile'], 'file_management', 'Create a new file.'),
  mouse('OpenFileWithMouse', '', '', ['selection', 'nofile'], 'file_management', 'Open a file using the menu.'),
  keyboard('OpenFileWithKeyboard', 'ctrl+o', 'meta+o', ['selection', 'nofile'], 'file_management', 'Open a file.'),
  mouse('OpenRecentFileWithCli', '', '', ['selection', 'none'], 'file_management', 'Open a recent file from the cli.', { doc: false }),
  automatic('ClearRecentFiles', ['none', 'nofile', 'selection'], 'file_management', 'Clear all recent files from the list.'),
  automatic('SaveFileWithTransaction', ['none', 'selection', 'edition'], 'file_management', 'Save the current file automatically when a transaction is committed.'),
  automatic('applyInverse', ['none', 'selection', 'edition'], 'system', 'Rollback a transaction'),
  automatic('clearPool', ['none'], 'system', 'clearPool'),
  automatic('RestoreItems', ['none'], 'system', 'Restore items from trash to a specified parent'),
  automatic('EmptyTrash', ['none', 'selection', 'edition'], 'system', 'Empty trash by removing all trashed items permanently'),
  automatic('OpenTrashMenu', ['none', 'selection', 'edition'], 'system', 'Open trash menu dialog'),
  automatic('RemoveEmptyItems', ['none', 'selection'], 'system', 'Remove all items with empty text'),
  automatic('TrashFinishedItems', ['none', 'selection'], 'system', 'Trash all finished items (progression === 1)'),
  automatic('SortFinishedItems', ['none', 'selection'], 'system', 'Sort finished items after unfinished items in each column'),
  automatic('ToggleColumnHeaders', ['none', 'selection', 'edition'], 'system', 'Toggle visibility of column headers'),
  automatic('ToggleConnectors', ['none', 'selection', 'edition'], 'system', 'Toggle visibility of hierarchy connectors'),
  automatic('ToggleFooter', ['none', 'selection', 'edition'], 'system', 'Toggle visibility of the footer bar'),
  keyboard('CommandMenuNavigateDown', 'arrowdown', 'arrowdown', ['dialog-commandmenu'], 'command_menu', 'Navigate down in the command menu'),
  keyboard('CommandMenuNavigateUp', 'arrowup', 'arrowup', ['dialog-commandmenu'], 'command_menu', 'Navigate up in the command menu'),
  keyboard('CommandMenuNavigateDownWithTab', 'tab', 'tab', ['dialog-commandmenu'], 'command_menu', 'Navigate down in the command menu'),
  keyboard('CommandMenuNavigateUpWithShiftTab', 'shift+tab', 'shift+tab', ['dialog-commandmenu'], 'command_menu', 'Navigate up in the command menu'),
  keyboard('CommandMenuSelect', 'enter', 'enter', ['dialog-commandmenu'], 'command_menu', 'Execute command or select the selected task'),
  keyboard('CommandMenuClose', 'escape', 'escape', ['dialog-commandmenu'], 'command_menu', 'Close the command menu'),
  keyboard('MoveMenuNavigateDown', 'arrowdown', 'arrowdown', ['dialog-movemenu'], 'move_menu', 'Navigate down in the move menu'),
  keyboard('MoveMenuNavigateUp', 'arrowup', 'arrowup', ['dialog-movemenu'], 'move_menu', 'Navigate up in the move menu'),
  keyboard('MoveMenuNavigateDownWithTab', 'tab', 'tab', ['dialog-movemenu'], 'move_menu', 'Navigate down in the move menu'),
  keyboard('MoveMenuNavigateUpWithShiftTab', 'shift+tab', 'shift+tab', ['dialog-movemenu'], 'move_menu', 'Navigate up in the move menu'),
  keyboard('MoveMenuConfirm', 'enter', 'enter', ['dialog-movemenu'], 'move_menu', 'Move or restore items to the selected destination'),
  keyboard('MoveMenuCancel', 'escape', 'escape', ['dialog-movemenu'], 'move_menu', 'Cancel move or restore operation'),
  keyboard('SearchDialogNavigateDown', 'arrowdown', 'arrowdown', ['dialog-searchmenu'], 'search_dialog', 'Navigate down in the search results'),
  keyboard('SearchDialogNavigateUp', 'arrowup', 'arrowup', ['dialog-searchmenu'], 'search_dialog', 'Navigate up in the search results'),
  keyboard('SearchDialogNavigateDownWithTab', 'tab', 'tab', ['dialog-searchmenu'], 'search_dialog', 'Navigate down in the search results'),
  keyboard('SearchDialogNavigateUpWithShiftTab', 'shift+tab', 'shift+tab', ['dialog-searchmenu'], 'search_dialog', 'Navigate up in the search results'),
  keyboard('SearchDialogGoToTask', 'enter', 'enter', ['dialog-searchmenu'], 'search_dialog', 'Close the search dialog and select the selected task'),
  keyboard('SearchDialogClose', 'escape', 'escape', ['dialog-searchmenu'], 'search_dialog', 'Close the search dialog'),
  keyboard('TrashMenuNavigateDown', 'arrowdown', 'arrowdown', ['dialog-trashmenu'], 'trash_menu', 'Navigate down in the trash menu'),
  keyboard('TrashMenuNavigateUp', 'arrowup', 'arrowup', ['dialog-trashmenu'], 'trash_menu', 'Navigate up in the trash menu'),
  keyboard('TrashMenuNavigateDownWithTab', 'tab', 'tab', ['dialog-trashmenu'], 'trash_menu', 'Navigate down in the trash menu'),
  keyboard('TrashMenuNavigateUpWithShiftTab', 'shift+tab', 'shift+tab', ['dialog-trashmenu'], 'trash_menu', 'Navigate up in the trash menu'),
  keyboard('TrashMenuToggleSelection', 'space', 'space', ['dialog-trashmenu'], 'trash_menu', 'Toggle selection of the highlighted item'),
  keyboard('TrashMenuRestore', 'enter', 'enter', ['dialog-trashmenu'], 'trash_menu', 'Restore selected items'),
  keyboard('TrashMenuClose', 'escape', 'escape', ['dialog-trashmenu'], 'trash_menu', 'Close the trash menu'),
  keyboard('TrashMenuEmptyTrash', 'ctrl+delete', 'meta+delete', ['dialog-trashmenu'], 'trash_menu', 'Empty the trash permanently'),
  keyboard('PrintDialogConfirm', 'enter', 'enter', ['dialog-print'], 'print_dialog', 'Confirm and start printing'),
  keyboard('PrintDialogClose', 'escape', 'escape', ['dialog-print'], 'print_dialog', 'Close the print dialog'),
  automatic('MarkPrintedAsFinished', ['dialog-print'], 'print_dialog', 'Mark printed tasks as finished after printing'),
  keyboard('StackDialogClose', 'escape', 'escape', ['dialog-stack'], 'stack_dialog', 'Close the stack dialog'),
  automatic('StackSyncStatus', ['dialog-stack'], 'stack_dialog', 'Synchronize task status from stack SSE update'),
  keyboard('SettingsDialogClose', 'escape', 'escape', ['dialog-settings'], 'settings_dialog', 'Close the settings dialog'),
  keyboard('FilesDialogNavigateDown', 'arrowdown', 'arrowdown', ['nofile'], 'files_dialog', 'Navigate down in the files dialog'),
  keyboard('FilesDialogNavigateUp', 'arrowup', 'arrowup', ['nofile'], 'files_dialog', 'Navigate up in the files dialog'),
  keyboard('FilesDialogNavigateDownWithTab', 'tab', 'tab', ['nofile'], 'files_dialog', 'Navigate down in the files dialog'),
  keyboard('FilesDialogNavigateUpWithShiftTab', 'shift+tab', 'shift+tab', ['nofile'], 'files_dialog', 'Navigate up in the files dialog'),
  keyboard('FilesDialogSelect', 'enter', 'enter', ['nofile'], 'files_dialog', 'Execute the selected action or open the selected file'),
  mouse('OpenTemplateDialogWithMouse', '', '', ['selection', 'nofile', 'none'], 'file_management', 'Open template dialog via menu.'),
  keyboard('OpenTemplateDialogWithKeyboard', 'ctrl+shift+n', 'meta+shift+n', ['selection', 'nofile', 'none'], 'file_management', 'Open template dialog.'),
  mouse('NewFromTemplateWithMouse', '', '', ['dialog-templatemenu'], 'file_management', 'Create a new file from a template.'),
  keyboard('NewFromTemplateWithKeyboard', 'enter', 'enter', ['dialog-templatemenu'], 'template_dialog', 'Create a new file from the selected template.'),
  keyboard('TemplateDialogNavigateDown', 'arrowdown', 'arrowdown', ['dialog-templatemenu'], 'template_dialog', 'Navigate down in the template dialog'),
  keyboard('TemplateDialogNavigateUp', 'arrowup', 'arrowup', ['dialog-templatemenu'], 'template_dialog', 'Navigate up in the template dialog'),
  keyboard('TemplateDialogClose', 'escape', 'escape', ['dialog-templatemenu'], 'template_dialog', 'Close the template dialog'),
];

export type ActionEntry = (typeof ACTION_ENTRIES)[number];

/** The name of an action; what a command records as its trigger. */
export type ActionName = ActionEntry['name'];

/** The entries keyed by name, each with its exact type. */
export type ActionTableType = { readonly [E in ActionEntry as E['name']]: E };

export const ActionTable = Object.freeze(
  Object.fromEntries(ACTION_ENTRIES.map((entry) => [entry.name, entry])),
) as ActionTableType;
