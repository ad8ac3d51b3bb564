// Opens the documents the host hands over: at start-up, and whenever the
// desktop or a later launch sends one.
import { useEffect } from 'react';
import { invoke, listen } from '../../core/host';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { runCommand } from '../shared/run-command';
import { OpenFileCommand } from './file-commands';
import { FILES_TEXT } from './texts';

function openHandedOver(store: RootStore, path: string): void {
  console.log(FILES_TEXT.openingFile, path);
  // The command's own context check decides: nothing opens over a dialog, an edit or a drag.
  runCommand(store, new OpenFileCommand('OpenRecentFileWithCli', { path }));
}

/**
 * Listens to "file-opened" first, then collects the start-up document, so no
 * document is ever neither collected nor heard. The answer stops listening.
 */
export function startFileAssociation(store: RootStore): () => void {
  let stopped = false;
  let unlisten: (() => Promise<void>) | undefined;
  void (async () => {
    try {
      const stop = await listen<string>('file-opened', (event) => openHandedOver(store, event.payload));
      if (stopped) {
        void stop().catch(() => undefined);
        return;
      }
      unlisten = stop;
      const path = await invoke<string | null>('get_startup_file');
      if (path) openHandedOver(store, path);
    } catch (error) {
      console.error(FILES_TEXT.fileAssociationFailed, error);
    }
  })();
  return () => {
    stopped = true;
    void unlisten?.().catch(() => undefined);
  };
}

/** Mounted once by the application shell. */
export function useStartupFile(): void {
  const store = useRootStore();
  useEffect(() => startFileAssociation(store), [store]);
}
