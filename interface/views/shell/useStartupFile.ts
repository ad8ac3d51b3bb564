// Opens the document the host was handed: listens to "file-opened" first, then
// collects a path handed over before the page listened.
import { useEffect } from 'react';
import { invoke, listen } from '../../core/host';
import type { RootStore } from '../../core/root-store';
import { VIEW_TEXTS } from '../texts';
import { openDocumentAt } from './openDocument';

export function useStartupFile(store: RootStore): void {
  useEffect(() => {
    let stop: (() => Promise<void>) | undefined;
    let gone = false;
    const open = (path: string) => {
      console.log(VIEW_TEXTS.openingFile, path);
      openDocumentAt(store, path).catch((error: unknown) => console.error(error));
    };
    (async () => {
      const unlisten = await listen<string>('file-opened', (event) => open(event.payload));
      if (gone) {
        void unlisten();
        return;
      }
      stop = unlisten;
      const path = await invoke<string | null>('get_startup_file');
      if (typeof path === 'string' && path !== '') open(path);
    })().catch((error: unknown) => console.error(VIEW_TEXTS.fileAssociationFailed, error));
    return () => {
      gone = true;
      void stop?.().catch(() => undefined);
    };
  }, [store]);
}
