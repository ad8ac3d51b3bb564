// Fractional-index order keys over the 62-digit alphabet, compared as plain
// texts. The arithmetic is the library's; this module adds the refusals the
// library leaves out (bounds out of order, characters outside the alphabet).
import { generateKeyBetween, generateNKeysBetween } from 'fractional-indexing';
import { TEXT } from './texts';

/** A head letter, then base-62 digits only. */
const KEY_CHARACTERS = /^[A-Za-z][0-9A-Za-z]*$/;

type Bound = string | null;

function checkBound(key: Bound): void {
  if (key !== null && !KEY_CHARACTERS.test(key)) throw new Error(TEXT.orderKeyInvalid(key));
}

function checkBounds(low: Bound, high: Bound): void {
  checkBound(low);
  checkBound(high);
  if (low !== null && high !== null && !(low < high)) throw new Error(TEXT.orderKeyBoundsNotAscending(low, high));
}

function checkCount(n: number): void {
  if (!Number.isInteger(n) || n < 0) throw new Error(TEXT.orderKeyCount(n));
}

/** The key strictly between two bounds; either may be null (no bound). */
export function orderKeyBetween(low: Bound, high: Bound): string {
  checkBounds(low, high);
  return generateKeyBetween(low, high);
}

/** n ascending keys strictly between low and high. */
export function orderKeysBetween(low: Bound, high: Bound, n: number): string[] {
  checkBounds(low, high);
  checkCount(n);
  return generateNKeysBetween(low, high, n);
}

/** n keys for an empty sibling list: "a0", "a1", ... */
export function orderKeysFirst(n: number): string[] {
  return orderKeysBetween(null, null, n);
}

/** n ascending keys after key. */
export function orderKeysAfter(key: string, n: number): string[] {
  return orderKeysBetween(key, null, n);
}

/** n ascending keys before key. */
export function orderKeysBefore(key: string, n: number): string[] {
  return orderKeysBetween(null, key, n);
}

interface Positioned {
  readonly position: string;
}

/** -1, 0 or 1 by plain text comparison of the two positions. */
export function comparePosition(a: Positioned, b: Positioned): number {
  const pa = a.position;
  const pb = b.position;
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

/** Sorts the list in place by position; items with equal keys keep their order. */
export function sortByPosition<T extends Positioned>(list: T[]): T[] {
  return list.sort(comparePosition);
}
