// The step with which Close, New, Open and New from Template give up the open
// document: what its file lacks is written first (or the user discards it),
// then the document is cleared in one "file" transaction that neither undo
// nor redo ever sees.
import { runInAction } from 'mobx';
import { releaseDocument } from '../../core/release-document';
import type { RootStore } from '../../core/root-store';
import { TRIGGERS } from '../../core/triggers';

/** What each command clears besides the pool and the file state. */
export type ClearingScope = 'close' | 'new' | 'open';

/** Answers false, with nothing cleared, when the user keeps a document that could not be written. */
export async function clearingStep(store: RootStore, scope: ClearingScope): Promise<boolean> {
  if (!(await releaseDocument(store))) return false;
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
  return true;
}
