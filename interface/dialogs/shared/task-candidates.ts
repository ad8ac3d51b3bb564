// The tasks a query can find: active items, in the pool's recursive order,
// whose lower-cased text contains the lower-cased query as typed.
import type { Item } from '../../core/item';
import type { Pool } from '../../core/pool';

/** At most this many candidates are collected. */
export const MAX_TASK_CANDIDATES = 100;

/** Each item's lower-cased text, kept while the text stays the same. */
const lowerTexts = new WeakMap<Item, { text: string; lower: string }>();

function lowerText(item: Item): string {
  const text = item.text;
  const known = lowerTexts.get(item);
  if (known !== undefined && known.text === text) return known.lower;
  const lower = text.toLowerCase();
  lowerTexts.set(item, { text, lower });
  return lower;
}

/** The first `limit` active items whose text holds the query, not trimmed, case ignored. */
export function taskCandidates(pool: Pool, query: string, limit = MAX_TASK_CANDIDATES): Item[] {
  const needle = query.toLowerCase();
  const found: Item[] = [];
  for (const item of pool.activeItems) {
    if (found.length >= limit) break;
    if (lowerText(item).includes(needle)) found.push(item);
  }
  return found;
}
