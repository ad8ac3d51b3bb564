// Item records as a document file stores them, for the tests' own documents.

/** A 24-character id made from a short name. */
export const idFromName = (name) => name.padEnd(24, '0');

/** An unfinished item with fixed times; `extra` replaces or adds keys. */
export const itemRecord = (name, parent, position, text, extra = {}) => ({
  id: idFromName(name),
  parent_id: parent,
  position,
  text,
  finished: false,
  finishedAt: null,
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
  ...extra,
});
