// The context menus of the columns view as data: the item menu and the column
// menu, each entry with its icon, key caps, preview and command.
import { runInAction } from 'mobx';
import type { ContextHoverType } from '../../core/row-state';
import type { RootStore } from '../../core/root-store';
import { ROOT_ID } from '../../core/ids';
import type { ActionName } from '../../input/actionTable';
import { runViewCommand } from '../commands';
import { MENU_SEPARATOR, type MenuEntryModel } from '../kit/menus/menuModel';
import { CONTEXT_TEXTS } from './texts';

type Preview = (store: RootStore) => [ContextHoverType, string | null];

interface Entry {
  label: string;
  icon: string;
  keys?: ActionName;
  preview: Preview;
  closesFirst?: boolean;
  danger?: boolean;
  run: (store: RootStore) => void;
}

type Row = Entry | 'separator' | { submenu: string; icon: string; preview?: Preview; entries: Row[] };

const command =
  (id: string, trigger: ActionName, params?: (store: RootStore) => Record<string, unknown>) =>
  (store: RootStore) =>
    runViewCommand(store, id, params?.(store), trigger);

const on = (type: ContextHoverType, target: (store: RootStore) => string | null = () => null): Preview => (store) => [type, target(store)];
const onSelection = on('context-selection');

/** After the last item of a column, or on the column itself when it is empty or not shown. */
function previewColumnEnd(columnId: string | null): Preview {
  return (store) => {
    const last = columnId === null ? undefined : store.columns.getColumnById(columnId)?.getLastItem();
    return last !== undefined ? ['context-indicator-after', last.item.id] : ['context-column-indicator', columnId];
  };
}

export function itemMenu(itemId: string, columnId: string): Row[] {
  return [
    {
      label: CONTEXT_TEXTS.edit,
      icon: 'pen-to-square',
      preview: on('context-selection-mouseposition', () => itemId),
      closesFirst: true,
      run: command('EnterEditCommand', 'EnterEditWithMouse', () => ({ itemId, trigger: 'ENTER_SELECTED_ITEM' })),
    },
    'separator',
    {
      submenu: CONTEXT_TEXTS.create,
      icon: 'plus',
      entries: [
        {
          label: CONTEXT_TEXTS.createBelow,
          icon: 'diagram-next',
          keys: 'CreateItemWithKeyboard',
          preview: on('context-indicator-after', () => itemId),
          closesFirst: true,
          run: command('CreateItemCommand', 'CreateItemWithMenu', () => ({ afterItemId: itemId })),
        },
        {
          label: CONTEXT_TEXTS.createChild,
          icon: 'diagram-subtask',
          keys: 'CreateChildWithKeyboard',
          preview: previewColumnEnd(itemId),
          closesFirst: true,
          run: (store) => {
            runInAction(() => store.ui.openFolder(itemId));
            runViewCommand(store, 'CreateChildCommand', { parentId: itemId }, 'CreateItemWithColumnMenu');
          },
        },
      ],
    },
    'separator',
    { label: CONTEXT_TEXTS.copy, icon: 'clipboard', keys: 'CopyWithKeyboard', preview: onSelection, run: command('CopyCommand', 'CopyWithMouse') },
    { label: CONTEXT_TEXTS.cut, icon: 'cut', keys: 'CutWithKeyboard', preview: onSelection, run: command('CutCommand', 'CutWithMouse') },
    {
      label: CONTEXT_TEXTS.paste,
      icon: 'paste',
      keys: 'PasteWithKeyboard',
      preview: on('context-indicator-after', () => itemId),
      run: command('PasteCommand', 'PasteWithMouse', () => ({ columnId, afterItemId: itemId })),
    },
    'separator',
    {
      label: CONTEXT_TEXTS.duplicate,
      icon: 'copy',
      keys: 'DuplicateSelectionWithKeyboard',
      preview: onSelection,
      run: command('DuplicateSelectionCommand', 'DuplicateSelectionWithMouse'),
    },
    'separator',
    {
      submenu: CONTEXT_TEXTS.move,
      icon: 'arrows-up-down-left-right',
      preview: onSelection,
      entries: [
        { label: CONTEXT_TEXTS.moveToTop, icon: 'arrow-up-to-line', keys: 'MoveSelectionFirstWithKeyboard', preview: onSelection, run: command('MoveSelectionFirstCommand', 'MoveSelectionFirstWithKeyboard') },
        { label: CONTEXT_TEXTS.moveUp, icon: 'arrow-up', keys: 'MoveSelectionUpWithKeyboard', preview: onSelection, run: command('MoveSelectionUpCommand', 'MoveSelectionUpWithKeyboard') },
        { label: CONTEXT_TEXTS.moveDown, icon: 'arrow-down', keys: 'MoveSelectionDownWithKeyboard', preview: onSelection, run: command('MoveSelectionDownCommand', 'MoveSelectionDownWithKeyboard') },
        { label: CONTEXT_TEXTS.moveToBottom, icon: 'arrow-down-to-line', keys: 'MoveSelectionLastWithKeyboard', preview: onSelection, run: command('MoveSelectionLastCommand', 'MoveSelectionLastWithKeyboard') },
      ],
    },
    'separator',
    {
      label: CONTEXT_TEXTS.print,
      icon: 'print',
      keys: 'OpenPrintDialogWithKeyboard',
      preview: onSelection,
      closesFirst: true,
      run: command('OpenPrintDialogCommand', 'OpenPrintDialogWithKeyboard', () => ({ forceSelection: true })),
    },
    {
      label: CONTEXT_TEXTS.stack,
      icon: 'layer-group',
      keys: 'OpenStackDialogWithKeyboard',
      preview: onSelection,
      closesFirst: true,
      run: command('OpenStackDialogCommand', 'OpenStackDialogWithMouse', () => ({ forceSelection: true })),
    },
    'separator',
    { label: CONTEXT_TEXTS.delete, icon: 'trash', keys: 'DeleteWithKeyboard', preview: on('context-delete'), danger: true, run: command('DeleteSelectionCommand', 'DeleteWithKeyboard') },
  ];
}

export function columnMenu(columnId: string): Row[] {
  const lastItemId = (store: RootStore) => store.columns.getColumnById(columnId)?.getLastItem()?.item.id;
  return [
    {
      label: CONTEXT_TEXTS.createNewItem,
      icon: 'plus',
      preview: previewColumnEnd(columnId),
      closesFirst: true,
      run: (store) => {
        runInAction(() => {
          if (columnId === ROOT_ID) store.ui.path.clear();
          else store.ui.openFolder(columnId);
        });
        const last = lastItemId(store);
        if (last !== undefined) runViewCommand(store, 'CreateItemCommand', { afterItemId: last }, 'CreateItemWithMenu');
        else runViewCommand(store, 'CreateChildCommand', { parentId: columnId }, 'CreateItemWithColumnMenu');
      },
    },
    'separator',
    {
      label: CONTEXT_TEXTS.print,
      icon: 'print',
      keys: 'OpenPrintDialogWithKeyboard',
      preview: on('context-column', () => columnId),
      closesFirst: true,
      run: command('OpenPrintDialogCommand', 'OpenPrintDialogWithKeyboard', () => ({ parentId: columnId })),
    },
    'separator',
    {
      label: CONTEXT_TEXTS.paste,
      icon: 'paste',
      keys: 'PasteWithKeyboard',
      preview: previewColumnEnd(columnId),
      run: (store) => {
        const last = lastItemId(store);
        runViewCommand(store, 'PasteCommand', last === undefined ? { columnId } : { columnId, afterItemId: last }, 'PasteWithMouse');
      },
    },
  ];
}

/** The kit's entries for the rows, previews and commands bound to the store. */
export function menuEntries(store: RootStore, rows: readonly Row[]): MenuEntryModel[] {
  const hover = (preview: Preview) => () => {
    const [type, target] = preview(store);
    store.ui.updateContextHover(type, target);
  };
  const clear = () => store.ui.updateContextHover(null, null);
  return rows.map((row): MenuEntryModel => {
    if (row === 'separator') return MENU_SEPARATOR;
    if ('submenu' in row) {
      return {
        kind: 'submenu',
        label: row.submenu,
        icon: row.icon,
        entries: menuEntries(store, row.entries),
        onPointerEnter: row.preview && hover(row.preview),
        onPointerLeave: row.preview && clear,
      };
    }
    return {
      kind: 'item',
      label: row.label,
      icon: row.icon,
      trigger: row.keys,
      danger: row.danger,
      closesFirst: row.closesFirst,
      onPointerEnter: hover(row.preview),
      onPointerLeave: clear,
      onSelect: () => row.run(store),
    };
  });
}

