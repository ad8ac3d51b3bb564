// The tasks a query can find: active items, in the pool's recursive order,
// whose lower-cased text contains the lower-cased query as typed.
import { untracked } from 'mobx';
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';

/** At most this many candidates are collected. */
export const MAX_TASK_CANDIDATES = 100;

/** The active items in the pool's recursive order, with their lower-cased texts. */
export interface ActiveItems {
  items: readonly Item[];
  lowerTexts: readonly string[];
}

export const NO_ITEMS: ActiveItems = { items: [], lowerTexts: [] };

/**
 * Taken once when a dialog opens and again when the number of items changes
 * (the document cannot change otherwise while a dialog is open), so a key
 * press only scans texts; read without subscribing the view to every item.
 */
export function activeItemsSnapshot(pool: Pool): ActiveItems {
  return untracked(() => {
    const items = pool.activeItems;
    return { items, lowerTexts: items.map((item) => item.text.toLowerCase()) };
  });
}

/** The first `limit` items whose text holds the query, not trimmed, case ignored. */
export function taskCandidates(active: ActiveItems, query: string, limit = MAX_TASK_CANDIDATES): Item[] {
  const needle = query.toLowerCase();
  const found: Item[] = [];
  const { items, lowerTexts } = active;
  for (let index = 0; index < items.length && found.length < limit; index++) {
    if (lowerTexts[index].includes(needle)) found.push(items[index]);
  }
  return found;
}
