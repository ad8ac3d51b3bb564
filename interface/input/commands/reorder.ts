// Reordering the selection within its column. A selection with gaps closes up
// next to the pivot, in its previous order; selection and path stay.
import type { ColumnItem } from '../../core/columns';
import { orderKeysAfter, orderKeysBefore, orderKeysBetween } from '../../core/order-keys';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { selectionInColumn, type ColumnSelection } from './placement';

const position = (columnItem: ColumnItem | undefined) => columnItem?.item.position ?? null;

abstract class ReorderCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'dialog-contextmenu'] as const;

  /** The selected items' new keys, in their order; none when there is nothing to move. */
  protected abstract keys(selected: ColumnSelection): string[] | undefined;

  execute(store: RootStore): void {
    const selected = selectionInColumn(store);
    if (selected === undefined) return;
    const keys = this.keys(selected);
    if (keys === undefined) return;
    selected.items.forEach((columnItem, index) => columnItem.item.updatePosition(keys[index]));
  }
}

/** Just above the item before the first selected one. */
export class MoveSelectionUpCommand extends ReorderCommand {
  protected keys({ items }: ColumnSelection): string[] | undefined {
    const pivot = items[0].getPreviousItem();
    if (pivot === undefined) return undefined;
    return orderKeysBetween(position(pivot.getPreviousItem()), position(pivot), items.length);
  }
}

/** Just below the item after the last selected one. */
export class MoveSelectionDownCommand extends ReorderCommand {
  protected keys({ items }: ColumnSelection): string[] | undefined {
    const pivot = items.at(-1)!.getNextItem();
    if (pivot === undefined) return undefined;
    return orderKeysBetween(position(pivot), position(pivot.getNextItem()), items.length);
  }
}

/** Whether the selected items already stand together at the start of their column. */
function atStart(items: readonly ColumnItem[], columnItems: readonly ColumnItem[]): boolean {
  return items.every((columnItem, index) => columnItems[index] === columnItem);
}

export class MoveSelectionFirstCommand extends ReorderCommand {
  protected keys({ column, items }: ColumnSelection): string[] | undefined {
    const columnItems = column.columnItems;
    if (atStart(items, columnItems)) return undefined;
    return orderKeysBefore(columnItems[0].item.position, items.length);
  }
}

export class MoveSelectionLastCommand extends ReorderCommand {
  protected keys({ column, items }: ColumnSelection): string[] | undefined {
    const columnItems = column.columnItems;
    if (atStart([...items].reverse(), [...columnItems].reverse())) return undefined;
    return orderKeysAfter(columnItems.at(-1)!.item.position, items.length);
  }
}
