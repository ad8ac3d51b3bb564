// The command menu's fixed table of entries, in display order: label, icon,
// the action-table row whose keys show and whose contexts the entry takes,
// and the command each runs by id.
import type { Context } from '../../core/contexts';
import { ROOT_ID } from '../../core/ids';
import type { RootStore } from '../../core/root-store';
import { ActionTable, type ActionName, type KeyboardActionEntry } from '../../input/actionTable';
import { openSupport } from '../../views/columns/menus';
import { runViewCommand } from '../../views/commands';
import { COMMAND_LABELS, type CommandEntryId } from './texts';

type Params = Record<string, unknown>;

/** Parameters of the command, or null when it has nothing to act on. */
type ParamsOf = (store: RootStore) => Params | null;

interface CommandAction {
  command: string;
  trigger: ActionName;
  params?: ParamsOf;
}

export interface CommandMenuEntry {
  id: CommandEntryId;
  label: string;
  icon: string;
  /** The keyboard row whose keys are shown; none for the entries without key caps. */
  keys: KeyboardActionEntry | null;
  contexts: readonly Context[];
  action: (store: RootStore) => void;
}

/** The column of the first selected item; null without a selection. */
function currentColumn(store: RootStore): string | null {
  const first = store.ui.selection[0];
  return first === undefined ? null : (store.columns.getColumnByChildId(first)?.columnId ?? null);
}

const firstColumn: ParamsOf = () => ({ parentId: ROOT_ID });
const currentColumnParent: ParamsOf = (store) => {
  const parentId = currentColumn(store);
  return parentId === null ? null : { parentId };
};
const currentColumnId: ParamsOf = (store) => {
  const columnId = currentColumn(store);
  return columnId === null ? null : { columnId };
};
const forceSelection: ParamsOf = () => ({ forceSelection: true });

function run({ command, trigger, params }: CommandAction) {
  return (store: RootStore) => {
    const given = params === undefined ? undefined : params(store);
    if (given === null) return;
    runViewCommand(store, command, given, trigger);
  };
}

interface Row {
  id: CommandEntryId;
  icon: string;
  /** The row whose keys show and whose contexts the entry takes. */
  keys?: ActionName;
  /** The entry's own contexts, for the rows without key caps. */
  contexts?: readonly Context[];
  action: CommandAction | ((store: RootStore) => void);
}

/** A row whose key caps, contexts and trigger are those of one action-table row. */
const keyed = (id: CommandEntryId, icon: string, keys: ActionName, command: string, params?: ParamsOf): Row => ({
  id,
  icon,
  keys,
  action: { command, trigger: keys, params },
});

const ROWS: readonly Row[] = [
  keyed('select-first', 'angles-up', 'SelectFirstWithKeyboard', 'SelectFirstCommand'),
  keyed('select-last', 'angles-down', 'SelectLastWithKeyboard', 'SelectLastCommand'),
  keyed('select-all', 'list-check', 'SelectAllWithKeyboard', 'SelectAllCommand'),
  keyed('enter-edit', 'pen', 'EnterEditWithKeyboard', 'EnterEditCommand', () => ({ trigger: 'ENTER_SELECTED_ITEM' })),
  keyed('create-item', 'plus', 'CreateItemWithKeyboard', 'CreateItemCommand'),
  keyed('create-child', 'plus-circle', 'CreateChildWithKeyboard', 'CreateChildCommand'),
  keyed('toggle-status', 'check-circle', 'ToggleFinishedWithKeyboard', 'ToggleFinishedCommand'),
  keyed('duplicate', 'clone', 'DuplicateSelectionWithKeyboard', 'DuplicateSelectionCommand'),
  keyed('delete', 'trash', 'DeleteWithKeyboard', 'DeleteSelectionCommand'),
  { id: 'move-to', icon: 'arrow-right-arrow-left', contexts: ['selection'], action: { command: 'OpenMoveMenu', trigger: 'MoveToItemWithCommandMenu' } },
  keyed('move-up', 'arrow-up', 'MoveSelectionUpWithKeyboard', 'MoveSelectionUpCommand'),
  keyed('move-down', 'arrow-down', 'MoveSelectionDownWithKeyboard', 'MoveSelectionDownCommand'),
  keyed('move-first', 'angles-up', 'MoveSelectionFirstWithKeyboard', 'MoveSelectionFirstCommand'),
  keyed('move-last', 'angles-down', 'MoveSelectionLastWithKeyboard', 'MoveSelectionLastCommand'),
  keyed('open-settings', 'gear', 'OpenSettingsDialogWithKeyboard', 'OpenSettingsDialogCommand'),
  { id: 'open-trash', icon: 'trash-undo', contexts: ['selection', 'none'], action: { command: 'OpenTrashMenuCommand', trigger: 'OpenTrashMenu' } },
  keyed('toggle-help', 'question-circle', 'ToggleHelpWithKeyboard', 'ToggleHelpCommand'),
  keyed('cancel-drag', 'xmark', 'CancelDragWithEsc', 'CancelDragCommand'),
  {
    id: 'print-first-column',
    icon: 'print',
    contexts: ['selection', 'none'],
    action: { command: 'OpenPrintDialogCommand', trigger: 'OpenPrintDialogWithKeyboard', params: firstColumn },
  },
  keyed('print-current-selection', 'print', 'OpenPrintDialogWithKeyboard', 'OpenPrintDialogCommand', forceSelection),
  keyed('print-current-column', 'print', 'OpenPrintDialogWithKeyboard', 'OpenPrintDialogCommand', currentColumnParent),
  {
    id: 'launch-stack-first-column',
    icon: 'layer-group',
    contexts: ['selection', 'none'],
    action: { command: 'OpenStackDialogCommand', trigger: 'OpenStackDialogWithKeyboard', params: firstColumn },
  },
  keyed('launch-stack-current-selection', 'layer-group', 'OpenStackDialogWithKeyboard', 'OpenStackDialogCommand', forceSelection),
  keyed('launch-stack-current-column', 'layer-group', 'OpenStackDialogWithKeyboard', 'OpenStackDialogCommand', currentColumnParent),
  keyed('new-file', 'file', 'NewFileWithKeyboard', 'NewFileCommand'),
  keyed('new-from-template', 'file-plus', 'OpenTemplateDialogWithKeyboard', 'OpenTemplateDialogCommand'),
  keyed('open-file', 'folder-open', 'OpenFileWithKeyboard', 'OpenFileCommand', () => ({})),
  keyed('close-file', 'xmark', 'CloseCurrentFileWithKeyboard', 'CloseCurrentFileCommand'),
  {
    id: 'clear-recent-files',
    icon: 'trash-can-list',
    contexts: ['none', 'nofile', 'selection'],
    action: { command: 'ClearRecentFilesCommand', trigger: 'ClearRecentFiles' },
  },
  { id: 'remove-empty-items', icon: 'broom', contexts: ['selection', 'none'], action: { command: 'RemoveEmptyItemsCommand', trigger: 'RemoveEmptyItems' } },
  { id: 'trash-finished-items', icon: 'check-double', contexts: ['selection', 'none'], action: { command: 'TrashFinishedItemsCommand', trigger: 'TrashFinishedItems' } },
  {
    id: 'trash-finished-items-column',
    icon: 'check-double',
    contexts: ['selection'],
    action: { command: 'TrashFinishedItemsInColumnCommand', trigger: 'TrashFinishedItems', params: currentColumnId },
  },
  { id: 'sort-finished-items', icon: 'sort', contexts: ['selection', 'none'], action: { command: 'SortFinishedItemsCommand', trigger: 'SortFinishedItems' } },
  {
    id: 'sort-finished-items-column',
    icon: 'sort',
    contexts: ['selection'],
    action: { command: 'SortFinishedItemsInColumnCommand', trigger: 'SortFinishedItems', params: currentColumnId },
  },
  { id: 'toggle-column-headers', icon: 'table-columns', contexts: ['selection', 'none'], action: { command: 'ToggleColumnHeadersCommand', trigger: 'ToggleColumnHeaders' } },
  { id: 'toggle-connectors', icon: 'link-slash', contexts: ['selection', 'none'], action: { command: 'ToggleConnectorsCommand', trigger: 'ToggleConnectors' } },
  { id: 'toggle-footer', icon: 'window-minimize', contexts: ['selection', 'none'], action: { command: 'ToggleFooterCommand', trigger: 'ToggleFooter' } },
  keyed('check-for-updates', 'download', 'CheckForUpdatesWithKeyboard', 'CheckForUpdatesCommand'),
  { id: 'help-support', icon: 'life-ring', contexts: ['selection', 'none'], action: () => openSupport() },
];

function toEntry({ id, icon, keys, contexts, action }: Row): CommandMenuEntry {
  const row = keys === undefined ? undefined : ActionTable[keys];
  return {
    id,
    label: COMMAND_LABELS[id],
    icon,
    keys: row !== undefined && row.type === 'Keyboard' ? row : null,
    contexts: contexts ?? row?.context ?? [],
    action: typeof action === 'function' ? action : run(action),
  };
}

export const COMMAND_MENU_ENTRIES: readonly CommandMenuEntry[] = ROWS.map(toEntry);
