import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import {
  comparePosition,
  orderKeyBetween,
  orderKeysAfter,
  orderKeysBefore,
  orderKeysBetween,
  orderKeysFirst,
  sortByPosition,
} from './order-keys';

const SMALLEST_INTEGER = 'A' + '0'.repeat(26);

describe('order keys', () => {
  it.each([
    ['first 3', () => orderKeysFirst(3), ['a0', 'a1', 'a2']],
    ['3 after a5', () => orderKeysAfter('a5', 3), ['a6', 'a7', 'a8']],
    ['3 before a5', () => orderKeysBefore('a5', 3), ['a2', 'a3', 'a4']],
    ['1 between a0 and a1', () => orderKeysBetween('a0', 'a1', 1), ['a0V']],
    ['2 between a0 and a1', () => orderKeysBetween('a0', 'a1', 2), ['a0G', 'a0V']],
    ['3 between a0 and a1', () => orderKeysBetween('a0', 'a1', 3), ['a0G', 'a0V', 'a0l']],
    ['after az', () => orderKeysAfter('az', 1), ['b00']],
    ['before a0', () => orderKeysBefore('a0', 1), ['Zz']],
    ['between a0 and a0G', () => orderKeysBetween('a0', 'a0G', 1), ['a08']],
    ['between a0 and a0V', () => orderKeysBetween('a0', 'a0V', 1), ['a0G']],
    ['before the smallest integer with a fraction', () => [orderKeyBetween(null, SMALLEST_INTEGER + '1')], [SMALLEST_INTEGER + '0V']],
    ['none for n = 0', () => orderKeysBetween('a0', 'a1', 0), []],
  ])('%s', (_name, make, expected) => {
    expect(make()).toEqual(expected);
  });

  it.each([
    ['bounds out of order', () => orderKeysBetween('a1', 'a0', 1), 'a1 >= a0'],
    ['equal bounds', () => orderKeysBetween('a1', 'a1', 1), 'a1 >= a1'],
    ['a fraction ending in 0', () => orderKeysAfter('a10', 1), 'invalid order key: a10'],
    ['a head that is not a letter', () => orderKeysAfter('!0', 1), 'invalid order key: !0'],
    ['a key shorter than its integer part', () => orderKeysAfter('b0', 1), 'invalid order key: b0'],
    ['a digit outside the alphabet', () => orderKeysBetween('a0', 'a0!', 1), 'invalid order key: a0!'],
    ['the smallest integer alone', () => orderKeysAfter(SMALLEST_INTEGER, 1), `invalid order key: ${SMALLEST_INTEGER}`],
    ['a negative count', () => orderKeysFirst(-1), 'invalid number of order keys: -1'],
  ])('refuses %s', (_name, make, message) => {
    expect(make).toThrow(message);
  });

  it('sorts by plain text comparison, stable for equal keys, the empty key first', () => {
    const items = [
      { position: 'a1', name: 'x' },
      { position: 'a0V', name: 'y' },
      { position: 'a1', name: 'z' },
      { position: '', name: 'empty' },
      { position: 'Zz', name: 'negative' },
    ];
    expect(sortByPosition(items).map((item) => item.name)).toEqual(['empty', 'negative', 'y', 'x', 'z']);
    expect(comparePosition({ position: 'a0' }, { position: 'a0' })).toBe(0);
    expect(comparePosition({ position: 'a0' }, { position: 'a1' })).toBe(-1);
  });
});

describe('order keys, as a sibling list grows', () => {
  type Insertion = { at: number; count: number };
  const insertion: fc.Arbitrary<Insertion> = fc.record({ at: fc.nat(), count: fc.integer({ min: 1, max: 4 }) });

  it('every insertion between neighbours, before the first or after the last keeps the list strictly ascending', () => {
    fc.assert(
      fc.property(fc.array(insertion, { maxLength: 60 }), (steps) => {
        const keys = orderKeysFirst(2);
        for (const { at, count } of steps) {
          const slot = at % (keys.length + 1);
          const low = slot === 0 ? null : keys[slot - 1];
          const high = slot === keys.length ? null : keys[slot];
          const made = orderKeysBetween(low, high, count);
          expect(made).toHaveLength(count);
          keys.splice(slot, 0, ...made);
        }
        for (let n = 1; n < keys.length; n++) expect(keys[n - 1] < keys[n]).toBe(true);
        // Every key made is a valid bound again.
        for (const key of keys) expect(orderKeysAfter(key, 1)[0] > key).toBe(true);
      }),
    );
  });

  it('refuses bounds out of order and texts outside the key alphabet', () => {
    fc.assert(
      fc.property(fc.string({ maxLength: 6 }), fc.string({ maxLength: 6 }), (a, b) => {
        const valid = (key: string) => /^[A-Za-z][0-9A-Za-z]*$/.test(key);
        const attempt = () => orderKeysBetween(a, b, 1);
        if (!valid(a) || !valid(b) || !(a < b)) expect(attempt).toThrow();
      }),
    );
  });
});
