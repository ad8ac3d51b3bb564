// The document file: one compact JSON array of item records, UTF-8, written
// by the platform's JSON serialiser (dates as ISO-8601 UTC with milliseconds,
// the escapes of JSON.stringify, everything else as itself).
import type { ItemRecord } from './item';
import { TEXT, errorText } from './texts';

/** Parses a document text into its elements; fails before anything changes. */
export function parseDocument(text: string): unknown[] {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch (error) {
    throw new Error(TEXT.documentNotJson + errorText(error));
  }
  if (!Array.isArray(data)) throw new Error(TEXT.documentNotArray);
  return data;
}

/** The file text of a list of item records. */
export function serializeDocument(records: readonly ItemRecord[]): string {
  return JSON.stringify(records);
}
