// The tasks a query can find: active items, in the pool's recursive order,
// whose text contains the query as typed (not trimmed), both folded as the
// ranking folds them: case ignored, accents removed.
import { untracked } from 'mobx';
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';
import { foldAll } from './text-match';

/** At most this many candidates are collected. */
export const MAX_TASK_CANDIDATES = 100;

/** The active items in the pool's recursive order, with their folded texts. */
export interface ActiveItems {
  items: readonly Item[];
  foldedTexts: readonly string[];
}

export const NO_ITEMS: ActiveItems = { items: [], foldedTexts: [] };

/**
 * Taken once when a dialog opens and again when the number of items changes
 * (the document cannot change otherwise while a dialog is open), so a key
 * press only scans texts; read without subscribing the view to every item.
 */
export function activeItemsSnapshot(pool: Pool): ActiveItems {
  return untracked(() => {
    const items = pool.activeItems;
    return { items, foldedTexts: items.map((item) => foldAll(item.text)) };
  });
}

/** The first `limit` items whose text holds the query, not trimmed, case and accents ignored. */
export function taskCandidates(active: ActiveItems, query: string, limit = MAX_TASK_CANDIDATES): Item[] {
  const needle = foldAll(query);
  const found: Item[] = [];
  const { items, foldedTexts } = active;
  for (let index = 0; index < items.length && found.length < limit; index++) {
    if (foldedTexts[index].includes(needle)) found.push(items[index]);
  }
  return found;
}
