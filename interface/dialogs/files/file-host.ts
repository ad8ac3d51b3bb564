// What the file commands ask of the host: the platform's open and save
// dialogs, reading a document, and writing a new one.
import { readDocumentText } from '../../core/document-text';
import { takeAheadText } from '../../core/hand-over';
import { invoke } from '../../core/host';
import { DOCUMENT_FILTERS } from './texts';

/** The save dialog: the chosen absolute path, or null when cancelled. */
export async function askSavePath(): Promise<string | null> {
  const path = await invoke<string | null>('plugin:dialog|save', { filters: DOCUMENT_FILTERS });
  return path || null;
}

/** The open dialog for one document: its absolute path, or null when cancelled. */
export async function askOpenPath(): Promise<string | null> {
  const path = await invoke<string | string[] | null>('plugin:dialog|open', {
    filters: DOCUMENT_FILTERS,
    multiple: false,
    directory: false,
  });
  if (Array.isArray(path)) return path[0] ?? null;
  return path || null;
}

/** The text of a file, or the one read ahead for it at start-up; the host refuses bytes that are not UTF-8. */
export function readText(path: string): Promise<string> {
  return takeAheadText(path) ?? readDocumentText(path);
}

/** The event that tells the host which document is open (its path, or null). */
export const CURRENT_DOCUMENT_EVENT = 'current-document';

/** Tells the host which document is open, so that it can reopen it if the page has to be loaded again. */
export async function reportCurrentDocument(path: string | null): Promise<void> {
  await invoke('plugin:event|emit', { event: CURRENT_DOCUMENT_EVENT, payload: path });
}

/** Writes a whole document file: a temporary file beside it, renamed over it. */
export async function writeDocument(filePath: string, content: string): Promise<void> {
  await invoke('atomic_write', { filePath, content });
}
