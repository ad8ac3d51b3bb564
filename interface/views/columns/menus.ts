// The application menu and the column menus as data: label, icon, the entry
// whose keys are shown, and the command each runs.
import type { RootStore } from '../../core/root-store';
import type { ActionName } from '../../input/actionTable';
import { runViewCommand } from '../commands';
import { MENU_SEPARATOR, type MenuItemModel, type MenuSeparatorModel } from '../kit/menus/menuModel';
import { openUrl } from '../kit/openUrl';

type HeaderEntry = MenuItemModel | MenuSeparatorModel;
import { HELP_SITE, SUPPORT_PATH, VIEW_TEXTS } from '../texts';

interface CommandEntry {
  label: string;
  icon: string;
  /** The entry whose keys are shown beside the label. */
  keys?: ActionName;
  command: string;
  trigger: ActionName;
  params?: (store: RootStore) => Record<string, unknown> | null;
}

type Row = CommandEntry | 'separator' | { label: string; icon: string; run: (store: RootStore) => void };

/** Print from the application menu: the column of the first selected item, or the whole document. */
function printParams(store: RootStore): Record<string, unknown> | null {
  const first = store.ui.selection[0];
  if (first === undefined) return {};
  const item = store.pool.getItemById(first);
  const column = item === undefined ? undefined : store.columns.getColumnById(item.parent_id);
  return column === undefined ? null : { parentId: column.columnId };
}

/** Opens the help site's support page in the system browser; a failure is only logged. */
export function openSupport(): void {
  openUrl(HELP_SITE + SUPPORT_PATH).catch((error: unknown) => console.error(VIEW_TEXTS.supportUrlFailed, error));
}

export const APP_MENU: readonly Row[] = [
  { label: VIEW_TEXTS.newFile, icon: 'file', keys: 'NewFileWithKeyboard', command: 'NewFileCommand', trigger: 'NewFileWithMouse' },
  { label: VIEW_TEXTS.newFromTemplate, icon: 'file-plus', keys: 'OpenTemplateDialogWithKeyboard', command: 'OpenTemplateDialogCommand', trigger: 'OpenTemplateDialogWithMouse' },
  { label: VIEW_TEXTS.openFile, icon: 'folder', keys: 'OpenFileWithKeyboard', command: 'OpenFileCommand', trigger: 'OpenFileWithMouse', params: () => ({}) },
  { label: VIEW_TEXTS.closeFile, icon: 'file-circle-xmark', keys: 'CloseCurrentFileWithKeyboard', command: 'CloseCurrentFileCommand', trigger: 'CloseCurrentFileWithMouse' },
  'separator',
  { label: VIEW_TEXTS.print, icon: 'print', keys: 'OpenPrintDialogWithKeyboard', command: 'OpenPrintDialogCommand', trigger: 'OpenPrintDialogWithMouse', params: printParams },
  { label: VIEW_TEXTS.trash, icon: 'trash-undo', command: 'OpenTrashMenuCommand', trigger: 'OpenTrashMenu' },
  'separator',
  { label: VIEW_TEXTS.settings, icon: 'cog', keys: 'OpenSettingsDialogWithKeyboard', command: 'OpenSettingsDialogCommand', trigger: 'OpenSettingsDialogWithMouse' },
  { label: VIEW_TEXTS.checkForUpdates, icon: 'download', command: 'CheckForUpdatesCommand', trigger: 'CheckForUpdatesWithMouse' },
  { label: VIEW_TEXTS.helpAndSupport, icon: 'question-circle', run: openSupport },
];

export const columnMenu = (columnId: string): readonly Row[] => [
  { label: VIEW_TEXTS.print, icon: 'print', keys: 'OpenPrintDialogWithKeyboard', command: 'OpenPrintDialogCommand', trigger: 'OpenPrintDialogWithMouse', params: () => ({ parentId: columnId }) },
  { label: VIEW_TEXTS.launchStack, icon: 'layer-group', keys: 'OpenStackDialogWithKeyboard', command: 'OpenStackDialogCommand', trigger: 'OpenStackDialogWithMouse', params: () => ({ parentId: columnId }) },
  'separator',
  { label: VIEW_TEXTS.deleteFinishedItems, icon: 'check-double', command: 'TrashFinishedItemsInColumnCommand', trigger: 'TrashFinishedItems', params: () => ({ columnId }) },
  { label: VIEW_TEXTS.sortFinishedItems, icon: 'sort', command: 'SortFinishedItemsInColumnCommand', trigger: 'SortFinishedItems', params: () => ({ columnId }) },
];

/** The kit's menu entries for the rows; each runs its command when chosen. */
export function menuEntries(store: RootStore, rows: readonly Row[]): HeaderEntry[] {
  return rows.map((row): HeaderEntry => {
    if (row === 'separator') return MENU_SEPARATOR;
    if ('run' in row) return { kind: 'item', label: row.label, icon: row.icon, closesFirst: true, onSelect: () => row.run(store) };
    return {
      kind: 'item',
      label: row.label,
      icon: row.icon,
      trigger: row.keys,
      closesFirst: true,
      onSelect: () => {
        const params = row.params === undefined ? undefined : row.params(store);
        if (params === null) return;
        runViewCommand(store, row.command, params, row.trigger);
      },
    };
  });
}
