// Writes the open document to its file through the host's atomic write. A
// failed write leaves the document unsaved: it is written again later.
import { runInAction } from 'mobx';
import { AsyncCommand } from '../command';
import { eventBus } from '../event-bus';
import { writePool } from '../document-writer';
import type { RootStore } from '../root-store';
import { TEXT, errorText } from '../texts';

export class SaveCurrentFileCommand extends AsyncCommand {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return store.file.currentFile !== null;
  }

  async execute(store: RootStore): Promise<void> {
    const filePath = store.file.currentFile;
    const version = store.file.version;
    if (!filePath || version === null) {
      console.warn(TEXT.saveNoCurrentFile);
      return;
    }
    const mark = version.beginSave();
    try {
      const written = await writePool(store.pool, filePath, version);
      version.saved(mark);
      if (written?.keptCopy) eventBus.emit('keptOtherVersion', { filePath, keptCopy: written.keptCopy });
    } catch (error) {
      const text = errorText(error);
      console.error(TEXT.saveFailed(filePath, text));
      // Written again every few seconds; the user hears of each new reason once.
      if (version.failed(text)) eventBus.emit('saveFailed', { filePath, error: text });
      if (store.file.version === version) store.transactions.scheduleRetry();
      throw error;
    }
    runInAction(() => {
      // A late save of a document that was closed meanwhile does not date the next one.
      if (store.file.currentFile === filePath) store.file.lastUpdateDate = new Date();
    });
  }
}
