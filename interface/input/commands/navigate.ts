// Moving and extending the selection. Moving selects one item (which also sets
// the path to it); extending and selecting all leave the path alone.
import { runInAction } from 'mobx';
import type { ColumnItem } from '../../core/columns';
import type { RootStore } from '../../core/root-store';
import { UiCommand } from './contextCommand';
import { parentItemOf, selectionInColumn, type ColumnSelection } from './placement';

abstract class SelectionCommand extends UiCommand {
  protected readonly contexts = ['selection'] as const;

  /** The item to select alone; none leaves the selection as it is. */
  protected abstract target(store: RootStore, selected: ColumnSelection): ColumnItem | string | undefined;

  execute(store: RootStore): void {
    const selected = selectionInColumn(store);
    if (selected === undefined) return;
    const target = this.target(store, selected);
    if (target === undefined) return;
    store.ui.selectedItem(typeof target === 'string' ? target : target.item.id);
  }
}

/** The item below the last selected one; at the bottom, the last selected one alone. */
export class NavigateDownCommand extends SelectionCommand {
  protected target(_store: RootStore, { items }: ColumnSelection) {
    const last = items.at(-1)!;
    return last.getNextItem() ?? last;
  }
}

/** The item above the first selected one; at the top, the first selected one alone. */
export class NavigateUpCommand extends SelectionCommand {
  protected target(_store: RootStore, { items }: ColumnSelection) {
    return items[0].getPreviousItem() ?? items[0];
  }
}

/** The selected items' parent; nothing at the top level. */
export class NavigateLeftCommand extends SelectionCommand {
  protected target(store: RootStore, { items }: ColumnSelection) {
    return parentItemOf(store, items[0].item)?.id;
  }
}

/** The first child of the first selected item; nothing when it has none. */
export class NavigateRightCommand extends SelectionCommand {
  protected target(store: RootStore, { items }: ColumnSelection) {
    return store.pool.getItemsByParentId(items[0].item.id)[0]?.id;
  }
}

export class SelectFirstCommand extends SelectionCommand {
  protected target(_store: RootStore, { column }: ColumnSelection) {
    return column.getFirstItem();
  }
}

export class SelectLastCommand extends SelectionCommand {
  protected target(_store: RootStore, { column }: ColumnSelection) {
    return column.getLastItem();
  }
}

/**
 * Extends from the anchor (the first item in selection order) at the moving end (the last):
 * moving away from the anchor adds the next item, moving back towards it drops the end.
 */
abstract class ExtendSelectionCommand extends UiCommand {
  protected readonly contexts = ['selection'] as const;
  protected abstract readonly step: -1 | 1;

  execute(store: RootStore): void {
    const ui = store.ui;
    const anchorId = ui.selection[0];
    const endId = ui.selection.at(-1)!;
    const column = anchorId === undefined ? undefined : store.columns.getColumnByChildId(anchorId);
    if (column === undefined) return;
    const ids = column.columnItems.map((columnItem) => columnItem.item.id);
    const anchor = ids.indexOf(anchorId);
    const end = ids.indexOf(endId);
    if (anchor < 0 || end < 0) return;
    if ((end - anchor) * this.step >= 0) {
      const next = ids[end + this.step];
      if (next !== undefined) ui.addItemToSelection(next);
    } else {
      runInAction(() => ui.selection.remove(endId));
    }
  }
}

export class ExtendSelectionDownCommand extends ExtendSelectionCommand {
  protected readonly step = 1;
}

export class ExtendSelectionUpCommand extends ExtendSelectionCommand {
  protected readonly step = -1;
}

/** Adds every item of the first selected item's column, in column order. */
export class SelectAllCommand extends UiCommand {
  protected readonly contexts = ['selection'] as const;

  execute(store: RootStore): void {
    const column = selectionInColumn(store)?.column;
    if (column === undefined) return;
    store.ui.addItemsToSelection(column.columnItems.map((columnItem) => columnItem.item.id));
  }
}
