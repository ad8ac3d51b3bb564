// Reading a document file's text from the host.
import { invokeForText } from './host';

/** The text of a file; the host refuses bytes that are not UTF-8. */
export function readDocumentText(path: string): Promise<string> {
  return invokeForText('plugin:fs|read_text_file', { path });
}
