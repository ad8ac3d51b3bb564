import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { ChildIndex } from './indexes';
import type { Item } from './item';

/** Stand-ins for items: the index reads and writes only their slot. */
function items(count: number): Item[] {
  return Array.from({ length: count }, (_, n) => ({ childSlot: -1, name: n }) as unknown as Item);
}

type Step =
  | { kind: 'add' | 'append' | 'remove'; item: number; parent: number }
  | { kind: 'read'; parent: number };

const step: fc.Arbitrary<Step> = fc.oneof(
  fc.record({ kind: fc.constantFrom('add', 'append', 'remove'), item: fc.nat(11), parent: fc.nat(2) }),
  fc.record({ kind: fc.constant('read'), parent: fc.nat(2) }),
) as fc.Arbitrary<Step>;

describe('the child index', () => {
  it('answers like plain lists under any mix of additions, removals and reads', () => {
    fc.assert(
      fc.property(fc.array(step, { maxLength: 80 }), (steps) => {
        const pool = items(12);
        const index = new ChildIndex();
        const model = new Map<string, Item[]>();
        for (const s of steps) {
          const parent = `p${s.parent}`;
          const list = model.get(parent);
          if (s.kind === 'read') {
            expect(index.get(parent)).toEqual(list);
            continue;
          }
          const item = pool[s.item];
          // An item sits in one list at a time, as the pool keeps it.
          const home = [...model].find(([, l]) => l.includes(item))?.[0];
          if (s.kind === 'remove') {
            index.remove(item, parent);
            if (list === undefined || !list.includes(item)) continue;
            list.splice(list.lastIndexOf(item), 1);
            if (list.length === 0) model.delete(parent);
          } else {
            if (home !== undefined && home !== parent) continue;
            if (s.kind === 'append' && home !== undefined) continue;
            index[s.kind](item, parent);
            if (home === undefined) model.set(parent, [...(list ?? []), item]);
          }
          expect([...index.keys()].sort()).toEqual([...model.keys()].sort());
        }
        expect(new Map(index.entries())).toEqual(model);
      }),
    );
  });
});
