// Opening the stack dialog on the first-level items of a column or of the
// selection, switching its scope, and the items the open dialog works on.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import type { StackDialogState } from '../../core/ui-state';
import type { StackMode } from '../store/configuration';
import { stackOf } from '../store/stack-of';

export type StackScope = NonNullable<StackDialogState['stackScope']>;

export interface OpenStackDialogParams {
  /** The column to run: the id of the item whose children it lists. */
  parentId?: string;
  forceSelection?: boolean;
  /** The mode the dialog opens in, for this opening only; the saved mode otherwise. */
  mode?: StackMode;
}

const CONTEXTS: readonly Context[] = ['none', 'selection', 'dialog-contextmenu'];

/** The ids of a displayed column's items in column order; undefined when it is not displayed. */
function columnItemIds(store: RootStore, columnId: string): string[] | undefined {
  return store.columns.getColumnById(columnId)?.columnItems.map((entry) => entry.item.id);
}

/** The displayed column that lists the first selected item. */
function columnOfSelection(store: RootStore): string | null {
  const first = store.ui.selection[0];
  return first === undefined ? null : (store.columns.getColumnByChildId(first)?.columnId ?? null);
}

export class OpenStackDialogCommand extends Command<OpenStackDialogParams> {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return CONTEXTS.includes(store.ui.context);
  }

  execute(store: RootStore): void {
    const { parentId, forceSelection, mode } = this.params ?? {};
    if (mode !== undefined) stackOf(store).updateConfiguration({ mode });
    if (parentId !== undefined) {
      const ids = store.pool.getItemsByParentId(parentId).map((item) => item.id);
      store.ui.setStackDialog({ isOpen: true, firstLevelItemIds: ids, stackScope: 'column', parentColumnId: parentId });
      return;
    }
    const selection = [...store.ui.selection];
    const columnId = columnOfSelection(store);
    if (forceSelection === true || selection.length > 1) {
      store.ui.setStackDialog({ isOpen: true, firstLevelItemIds: selection, stackScope: 'selection', parentColumnId: columnId });
      return;
    }
    const ids = (columnId === null ? undefined : columnItemIds(store, columnId)) ?? selection;
    store.ui.setStackDialog({ isOpen: true, firstLevelItemIds: ids, stackScope: 'column', parentColumnId: columnId });
  }
}

/** Rewrites the dialog flag for the new scope, in one store action. */
export function changeStackScope(store: RootStore, scope: StackScope): void {
  const dialog = store.ui.stackDialog;
  let ids = dialog.firstLevelItemIds;
  if (scope === 'selection') {
    ids = [...store.ui.selection];
  } else if (dialog.parentColumnId != null) {
    const columnId = dialog.parentColumnId;
    ids = columnItemIds(store, columnId) ?? store.pool.getItemsByParentId(columnId).map((item) => item.id);
  } else if (store.ui.selection.length > 0) {
    const columnId = columnOfSelection(store);
    ids = (columnId === null ? undefined : columnItemIds(store, columnId)) ?? ids;
  }
  store.ui.setStackDialog({ ...dialog, firstLevelItemIds: ids, stackScope: scope });
}

/** The items the dialog works on: the live selection in scope "selection", else its first-level items. */
export function stackDialogItemIds(store: RootStore): readonly string[] {
  const dialog = store.ui.stackDialog;
  if (!dialog.isOpen) return [];
  if (dialog.stackScope === 'selection') return store.ui.selection;
  return dialog.firstLevelItemIds ?? [];
}

/** Closes the dialog flag: {isOpen false}, the rest absent. */
export function closeStackDialogFlag(store: RootStore): void {
  store.ui.setStackDialog({ isOpen: false });
}
