// Opens a document by path: the old one is saved and cleared, the file read,
// then the new one installed in one store action with its first item selected.
// Stands in for the file commands until they land.
import { runInAction } from 'mobx';
import { invoke } from '../../core/host';
import type { RootStore } from '../../core/root-store';
import { TRIGGERS } from '../../core/triggers';

const OPEN_CONTEXTS = new Set(['none', 'selection', 'nofile']);

export function canOpenDocument(store: RootStore): boolean {
  return OPEN_CONTEXTS.has(store.ui.context);
}

export async function openDocumentAt(store: RootStore, path: string): Promise<void> {
  if (!canOpenDocument(store)) return;
  const transactions = store.transactions;
  await transactions.flushSave();
  await transactions.transactionWhenIdle(() => store.pool.clear(), TRIGGERS.clearPool, 'file');
  runInAction(() => {
    transactions.clearHistory();
    store.file.currentFile = null;
    store.file.lastUpdateDate = null;
  });
  const text = await invoke<string>('plugin:fs|read_text_file', { path });
  runInAction(() => {
    const ui = store.ui;
    ui.selection.clear();
    ui.path.clear();
    store.columns.clearCache();
    store.pool.JSONToPool(text);
    store.file.currentFile = path;
    store.file.lastUpdateDate = null;
    store.configuration.addRecentFile(path);
    const first = store.columns.rootColumn.getFirstItem();
    if (first !== undefined) {
      ui.selectedItem(first.item.id);
      ui.openFolder(first.item.id);
    } else {
      ui.adjustColumnOffset();
    }
  });
}
