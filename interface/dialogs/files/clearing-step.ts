// The step with which Close, New, Open and New from Template give up the open
// document: its pending save is written first, then the document is cleared
// in one "file" transaction that neither undo nor redo ever sees.
import { runInAction } from 'mobx';
import type { RootStore } from '../../core/root-store';
import { TRIGGERS } from '../../core/triggers';
import { FILES_TEXT } from './texts';

/** What each command clears besides the pool and the file state. */
export type ClearingScope = 'close' | 'new' | 'open';

/** Writes a pending save now; a failed write stops the file command and keeps the document. */
export async function flushPendingSave(store: RootStore): Promise<void> {
  const written = await store.transactions.flushSave();
  if (!written) throw new Error(FILES_TEXT.pendingSaveFailed);
}

export async function clearingStep(store: RootStore, scope: ClearingScope): Promise<void> {
  await flushPendingSave(store);
  const { pool, ui, columns, file, transactions } = store;
  await transactions.transactionWhenIdle(
    () => {
      if (scope === 'new') {
        ui.selection.clear();
        ui.path.clear();
      }
      if (scope !== 'open') columns.clearCache();
      file.currentFile = null;
      file.lastUpdateDate = null;
      pool.clear();
    },
    TRIGGERS.clearPool,
    'file',
  );
  runInAction(() => transactions.clearHistory());
}
