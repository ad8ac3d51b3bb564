// Opening the print dialog on the first-level items of a column or of the
// selection, and switching the dialog's scope between the two.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import type { PrintDialogState } from '../../core/ui-state';

export type PrintScope = NonNullable<PrintDialogState['printScope']>;

export interface OpenPrintDialogParams {
  /** The column to print: the id of the item whose children it lists. */
  parentId?: string;
  forceSelection?: boolean;
}

const CONTEXTS: readonly Context[] = ['none', 'selection', 'dialog-contextmenu'];

/** The ids of a displayed column's items, in order; undefined when it is not displayed. */
function displayedColumnIds(store: RootStore, columnId: string): string[] | undefined {
  return store.columns.getColumnById(columnId)?.columnItems.map((entry) => entry.item.id);
}

/** The displayed column holding the first selected item. */
function firstSelectedColumnId(store: RootStore): string | null {
  const first = store.ui.selection[0];
  return first === undefined ? null : (store.columns.getColumnByChildId(first)?.columnId ?? null);
}

export class OpenPrintDialogCommand extends Command<OpenPrintDialogParams> {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return CONTEXTS.includes(store.ui.context);
  }

  execute(store: RootStore): void {
    const { parentId, forceSelection } = this.params ?? {};
    if (parentId !== undefined) {
      const ids = store.pool.getItemsByParentId(parentId).map((item) => item.id);
      store.ui.setPrintDialog({ isOpen: true, firstLevelItemIds: ids, printScope: 'column', parentColumnId: parentId });
      return;
    }
    const selection = [...store.ui.selection];
    const columnId = firstSelectedColumnId(store);
    if (forceSelection === true || selection.length > 1) {
      store.ui.setPrintDialog({ isOpen: true, firstLevelItemIds: selection, printScope: 'selection', parentColumnId: columnId });
      return;
    }
    const ids = (columnId === null ? undefined : displayedColumnIds(store, columnId)) ?? selection;
    store.ui.setPrintDialog({ isOpen: true, firstLevelItemIds: ids, printScope: 'column', parentColumnId: columnId });
  }
}

/** Rewrites the dialog record for the new scope. */
export function changePrintScope(store: RootStore, scope: PrintScope): void {
  const dialog = store.ui.printDialog;
  let ids = dialog.firstLevelItemIds;
  if (scope === 'selection') {
    ids = [...store.ui.selection];
  } else {
    const fromDialog = dialog.parentColumnId == null ? undefined : displayedColumnIds(store, dialog.parentColumnId);
    const fromSelection = () => {
      const columnId = firstSelectedColumnId(store);
      return columnId === null ? undefined : displayedColumnIds(store, columnId);
    };
    ids = fromDialog ?? fromSelection() ?? ids;
  }
  store.ui.setPrintDialog({ ...dialog, firstLevelItemIds: ids, printScope: scope });
}
