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
