// Before the open document is given up (closed, replaced by another, or the
// window closed), its file must hold every change, or the user must say
// otherwise.
import type { RootStore } from './root-store';

/**
 * Writes what the file lacks; while that fails, asks the user whether to write again, discard
 * the changes or keep the document. Answers whether the document may be given up; `asking` runs
 * before the user is first asked.
 */
export async function releaseDocument(store: RootStore, asking?: () => void): Promise<boolean> {
  for (let asked = false; ; asked = true) {
    if (await store.transactions.flushSave()) return true;
    const version = store.file.version;
    if (version === null || !version.unsaved) return true;
    if (!asked) asking?.();
    const answer = await store.file.unsavedQuestion.ask({ path: version.path, error: version.failure ?? '' });
    if (answer === 'keep') return false;
    if (answer === 'discard') {
      store.transactions.cancelRetry();
      version.discard();
      return true;
    }
  }
}
