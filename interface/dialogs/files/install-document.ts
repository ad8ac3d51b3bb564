// Installs a document in one store action, so no view sees it half loaded.
import { runInAction } from 'mobx';
import type { RootStore } from '../../core/root-store';

/** Takes the file, as read or written with that stamp, as the open document and puts its path first among the recent files. */
function takeFile(store: RootStore, path: string, stamp: string): void {
  store.file.open(path, stamp);
  store.configuration.addRecentFile(path);
}

/** An empty document just written at the path. */
export function installEmptyDocument(store: RootStore, path: string, stamp: string): Promise<void> {
  return store.transactions.turns.whenIdle(() => runInAction(() => takeFile(store, path, stamp)));
}

/** A document loaded from the parsed elements of its file; its first root item is selected and opened. */
export function installLoadedDocument(
  store: RootStore,
  path: string,
  elements: readonly unknown[],
  stamp: string,
): Promise<void> {
  const { ui, columns, pool } = store;
  return store.transactions.turns.whenIdle(() =>
    runInAction(() => {
      ui.selection.clear();
      ui.path.clear();
      columns.clearCache();
      pool.elementsToPool(elements);
      takeFile(store, path, stamp);
      const first = columns.rootColumn.getFirstItem();
      if (first !== undefined) {
        ui.selectedItem(first.item.id);
        ui.openFolder(first.item.id);
      }
    }),
  );
}
