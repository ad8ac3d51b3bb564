// Opens the documents the host hands over: at start-up, and whenever the
// desktop or a later launch sends one.
import { reaction } from 'mobx';
import { useEffect, useState } from 'react';
import { takeAheadFile, takeHandOver, type HandOver } from '../../core/hand-over';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { runCommand } from '../shared/run-command';
import { OpenFileCommand } from './file-commands';
import { reportCurrentDocument } from './file-host';
import { inFileTurn } from './file-queue';
import { FILES_TEXT } from './texts';

function openHandedOver(store: RootStore, path: string): void {
  console.log(FILES_TEXT.openingFile, path);
  // The command's own context check decides: nothing opens over a dialog, an edit or a drag.
  runCommand(store, new OpenFileCommand('OpenRecentFileWithCli', { path }));
}

/** Settles once the handed-over document's open has ended, whatever its outcome. */
async function openedAtStart(store: RootStore, path: string): Promise<void> {
  openHandedOver(store, path);
  await store.transactions.turns.whenIdle(() => undefined);
  await inFileTurn(store, async () => undefined);
}

/**
 * Opens what the host hands over: each document heard on "file-opened", and the
 * start-up document (see `hand-over.ts` for the order in which they are collected).
 * `settled` is called once the start-up document has been opened or found missing.
 * The answer stops listening.
 */
export function startFileAssociation(
  store: RootStore,
  settled: () => void = () => undefined,
  handOver: HandOver = takeHandOver(),
): () => void {
  const stop = handOver.hear((path) => openHandedOver(store, path));
  void (async () => {
    try {
      const path = await handOver.startupPath;
      if (path) {
        await openedAtStart(store, path);
        takeAheadFile(path); // an open that did not run leaves no stale text for a later one
      }
    } catch (error) {
      console.error(FILES_TEXT.fileAssociationFailed, error);
    } finally {
      settled();
    }
  })();
  return stop;
}

/** Reports every change of the open document to the host; the answer stops reporting. */
export function reportDocumentChanges(store: RootStore): () => void {
  return reaction(
    () => store.file.currentFile,
    (path) => void reportCurrentDocument(path).catch((error) => console.error(FILES_TEXT.currentDocumentReportFailed, error)),
  );
}

/**
 * Mounted once by the application shell; true until the start-up document is
 * open or known to be missing, so the files screen is not drawn just before it.
 */
export function useStartupFile(): boolean {
  const store = useRootStore();
  const [pending, setPending] = useState(true);
  useEffect(() => startFileAssociation(store, () => setPending(false)), [store]);
  useEffect(() => reportDocumentChanges(store), [store]);
  return pending;
}
