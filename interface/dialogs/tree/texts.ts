// Texts of the shared tree rows.

export const TREE_TEXT = {
  /** Shown in italics for a text that is empty after trimming. */
  empty: 'empty',
  noItems: 'No items found',
} as const;
