// Refuses a text that is not a document before anything is replaced by it.
// Item records open with the defaults of the keys they lack or hold with
// another type; a text with no item record at all is not a document.
import { parseDocument } from '../../core/document-format';
import { PERSISTENT_FIELDS } from '../../core/item';
import { TEXT } from '../../core/texts';

function isRecord(element: unknown): element is Record<string, unknown> {
  return element !== null && typeof element === 'object' && !Array.isArray(element);
}

function holdsItemKey(element: Record<string, unknown>): boolean {
  return PERSISTENT_FIELDS.some((key) => key in element);
}

/** The elements of a document text; throws the reason when it is not a JSON array of item records. */
export function checkDocument(text: string): unknown[] {
  const elements = parseDocument(text);
  const bad = elements.findIndex((element) => !isRecord(element));
  if (bad >= 0) throw new Error(TEXT.documentInvalidElement(bad));
  if (elements.length > 0 && !elements.some((element) => holdsItemKey(element as Record<string, unknown>))) {
    throw new Error(TEXT.documentHoldsNoItem);
  }
  return elements;
}
