import { createId } from '@paralleldrive/cuid2';

/** Pseudo-parent of the document's top-level items. */
export const ROOT_ID = 'root';
/** Pseudo-parent of the top item of every trashed subtree. */
export const TRASH_ID = 'trash';

/** The "cuid2" string format: 24 lower-case ASCII letters or digits. */
export const CUID2_PATTERN = /^[a-z0-9]{24}$/;

/** A new item id: 24 characters, a lower-case letter first. */
export function newId(): string {
  return createId();
}

export function isPseudoParent(id: string): boolean {
  return id === ROOT_ID || id === TRASH_ID;
}

const DIGITS = 'abcdefghijklmnopqrstuvwxyz0123456789';

/**
 * `count` new ids of the same shape as `newId` (a letter, then 23 letters or
 * digits), drawn from the platform's random source: for documents generated
 * by the thousand, where hashing each id would take seconds.
 */
export function newIds(count: number): string[] {
  const bytes = new Uint8Array(count * 24);
  for (let offset = 0; offset < bytes.length; offset += 65_536) {
    crypto.getRandomValues(bytes.subarray(offset, Math.min(offset + 65_536, bytes.length)));
  }
  const ids: string[] = new Array(count);
  for (let n = 0; n < count; n++) {
    let id = DIGITS[bytes[n * 24] % 26];
    for (let k = 1; k < 24; k++) id += DIGITS[bytes[n * 24 + k] % 36];
    ids[n] = id;
  }
  return ids;
}
