// Writes the open document to its file through the host's atomic write.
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
    if (!filePath) {
      console.warn(TEXT.saveNoCurrentFile);
      return;
    }
    try {
      await writePool(store.pool, filePath);
    } catch (error) {
      const text = errorText(error);
      console.error(TEXT.saveFailed(filePath, text));
      eventBus.emit('saveFailed', { filePath, error: text });
      throw error;
    }
    runInAction(() => {
      // A late save of a document that was closed meanwhile does not date the next one.
      if (store.file.currentFile === filePath) store.file.lastUpdateDate = new Date();
    });
  }
}
