// Duplicating the selection: deep copies with fresh ids right after the last
// selected item; selection and path stay on the originals.
import type { Item } from '../../core/item';
import { orderKeysFirst } from '../../core/order-keys';
import { planCopies } from '../../core/planned-copies';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { orderKeysAfterSelection, selectionInColumn } from './placement';

/** Copies of the sources and their subtrees; children of each copy get the first keys, in their order. */
function copiesOf(store: RootStore, sources: readonly Item[], parentId: string, keys: readonly string[]) {
  const pool = store.pool;
  // A file may name one id twice: never copy an item into its own copy.
  const copying = new Set<Item>();
  return planCopies(sources, keys, parentId, {
    fields: (source) => ({ text: source.text, finished: source.finished, finishedAt: source.finishedAt }),
    children: (source) => {
      copying.add(source);
      const nodes = pool.getItemsByParentId(source.id).filter((child) => !copying.has(child));
      return { nodes, positions: orderKeysFirst(nodes.length) };
    },
    leave: (source) => copying.delete(source),
  });
}

export class DuplicateSelectionCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'edition', 'dialog-contextmenu'] as const;

  execute(store: RootStore): void {
    const selected = selectionInColumn(store);
    if (selected === undefined) return;
    const sources = selected.items.map((columnItem) => columnItem.item);
    const keys = orderKeysAfterSelection(selected.column, sources.map((item) => item.id), sources.length);
    store.pool.addItems(copiesOf(store, sources, selected.column.columnId, keys).records);
  }
}
