// Reading a document file from the host.
import { invoke, invokeForText } from './host';

/** A document file as read: its text, and the host's stamp of the version read. */
export interface DocumentFile {
  text: string;
  stamp: string;
}

/** The text of a file; the host refuses bytes that are not UTF-8. */
export function readDocumentText(path: string): Promise<string> {
  return invokeForText('plugin:fs|read_text_file', { path });
}

/**
 * Opens a document file: the host removes a temporary file of it that an interrupted save left
 * and answers its stamp, taken before the text is read, so that a change landing in between is
 * seen as a change at the next save.
 */
export async function readDocumentFile(path: string): Promise<DocumentFile> {
  const stamp = await invoke<string>('plugin:fs|open_document', { filePath: path });
  return { stamp, text: await readDocumentText(path) };
}
