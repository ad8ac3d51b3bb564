// What the file commands ask of the host: the platform's open and save
// dialogs, reading a document, and writing a new one.
import { readDocumentFile, type DocumentFile } from '../../core/document-text';
import type { WrittenFile } from '../../core/document-version';
import { takeAheadFile } from '../../core/hand-over';
import { invoke } from '../../core/host';
import type { RootStore } from '../../core/root-store';
import { folderOfPath } from './paths';
import { DOCUMENT_FILTERS, FILES_TEXT } from './texts';

/**
 * Where the open and save dialogs start: the folder of the open document,
 * else of the last one (the first recent file); none without either. Read it
 * before the clearing step closes the document.
 */
export function dialogFolder(store: RootStore): string | undefined {
  const document = store.file.currentFile ?? store.configuration.get('recentFiles')[0];
  const folder = document === undefined ? '' : folderOfPath(document);
  return folder === '' ? undefined : folder;
}

const startingIn = (folder: string | undefined) => (folder === undefined ? {} : { defaultPath: folder });

/** The save dialog of a new document: the chosen absolute path, or null when cancelled. */
export async function askSavePath(folder: string | undefined): Promise<string | null> {
  const path = await invoke<string | null>('plugin:dialog|save', {
    title: FILES_TEXT.newDocumentTitle,
    filters: DOCUMENT_FILTERS,
    ...startingIn(folder),
  });
  return path || null;
}

/** The open dialog for one document: its absolute path, or null when cancelled. */
export async function askOpenPath(folder: string | undefined): Promise<string | null> {
  const path = await invoke<string | string[] | null>('plugin:dialog|open', {
    title: FILES_TEXT.openDocumentTitle,
    filters: DOCUMENT_FILTERS,
    multiple: false,
    directory: false,
    ...startingIn(folder),
  });
  if (Array.isArray(path)) return path[0] ?? null;
  return path || null;
}

/** A document file, or the one read ahead for it at start-up; the host refuses bytes that are not UTF-8. */
export function readFile(path: string): Promise<DocumentFile> {
  return takeAheadFile(path) ?? readDocumentFile(path);
}

/** The event that tells the host which document is open (its path, or null). */
export const CURRENT_DOCUMENT_EVENT = 'current-document';

/** Tells the host which document is open, so that it can reopen it if the page has to be loaded again. */
export async function reportCurrentDocument(path: string | null): Promise<void> {
  await invoke('plugin:event|emit', { event: CURRENT_DOCUMENT_EVENT, payload: path });
}

/** Writes a whole document file (a temporary file beside it, renamed over it); answers the stamp of the file written. */
export async function writeDocument(filePath: string, content: string): Promise<string> {
  const written = await invoke<WrittenFile | null>('atomic_write', { filePath, content, lastSeen: '' });
  return written?.stamp ?? '';
}
