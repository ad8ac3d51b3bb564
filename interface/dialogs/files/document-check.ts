// Refuses a text that is not a document before anything is replaced by it.
import { parseDocument } from '../../core/document-format';
import { TEXT } from '../../core/texts';

function isItemLike(element: unknown): boolean {
  if (element === null || typeof element !== 'object' || Array.isArray(element)) return false;
  const record = element as Record<string, unknown>;
  return typeof record.id === 'string' && typeof record.parent_id === 'string';
}

/** The elements of a document text; throws the reason when it is not a JSON array of item records. */
export function checkDocument(text: string): unknown[] {
  const elements = parseDocument(text);
  const bad = elements.findIndex((element) => !isItemLike(element));
  if (bad >= 0) throw new Error(TEXT.documentInvalidElement(bad));
  return elements;
}
