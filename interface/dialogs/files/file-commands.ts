// The commands that close, create and open documents, and clear the recent list.
import { AsyncCommand, Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import { releaseDocument } from '../../core/release-document';
import { clearingStep } from './clearing-step';
import { checkDocument } from './document-check';
import { reportingFailure } from './failures';
import { askOpenPath, askSavePath, dialogFolder, readFile, writeDocument } from './file-host';
import { inFileTurn } from './file-queue';
import { installEmptyDocument, installLoadedDocument } from './install-document';
import { FILES_TEXT } from './texts';

/** The contexts in which a document may be replaced. */
export const FILE_CONTEXTS: readonly Context[] = ['none', 'selection', 'nofile'];

export function inFileContext(store: RootStore): boolean {
  return FILE_CONTEXTS.includes(store.ui.context);
}

export class CloseCurrentFileCommand extends AsyncCommand {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return store.file.currentFile !== null;
  }

  execute(store: RootStore): Promise<void> {
    return inFileTurn(store, async () => void (await clearingStep(store, 'close')));
  }
}

export class NewFileCommand extends AsyncCommand {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return inFileContext(store);
  }

  execute(store: RootStore): Promise<void> {
    return inFileTurn(store, async () => {
      const folder = dialogFolder(store);
      if (!(await clearingStep(store, 'new'))) return;
      const path = await askSavePath(folder);
      if (path === null) return;
      const stamp = await reportingFailure(FILES_TEXT.createFailed, () => writeDocument(path, store.pool.poolToJSON()));
      await installEmptyDocument(store, path, stamp);
    });
  }
}

export interface OpenFileParams {
  path?: string;
}

export class OpenFileCommand extends AsyncCommand<OpenFileParams> {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return inFileContext(store);
  }

  execute(store: RootStore): Promise<void> {
    const given = this.params?.path;
    return inFileTurn(store, async () => {
      let path: string;
      let document: ReadDocument;
      if (given) {
        // A named file is read before the open document is given up: a file
        // that fails to load leaves that document as it was.
        if (!(await releaseDocument(store))) return;
        path = given;
        document = await reportingFailure(FILES_TEXT.openFailed, () => readDocument(path));
        if (!(await clearingStep(store, 'open'))) return;
      } else {
        const folder = dialogFolder(store);
        if (!(await clearingStep(store, 'open'))) return;
        const chosen = await askOpenPath(folder);
        if (chosen === null) return;
        path = chosen;
        document = await reportingFailure(FILES_TEXT.openFailed, () => readDocument(path));
      }
      await installLoadedDocument(store, path, document.elements, document.stamp);
    });
  }
}

interface ReadDocument {
  /** The checked elements of the file, parsed once for both the check and the load. */
  elements: unknown[];
  /** The file as read. */
  stamp: string;
}

async function readDocument(path: string): Promise<ReadDocument> {
  const { text, stamp } = await readFile(path);
  return { elements: checkDocument(text), stamp };
}

export class ClearRecentFilesCommand extends Command {
  override inTransaction = false;

  canExecute(): boolean {
    return true;
  }

  execute(store: RootStore): void {
    if (store.configuration.get('recentFiles').length > 0) store.configuration.clearRecentFiles();
  }
}
