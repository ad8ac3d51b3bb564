// The documents the view benchmarks open.

export const id = (n) => `i${n.toString(36).padStart(23, '0')}`;

export const record = (n, parent, position, text) => ({
  id: id(n), parent_id: parent, position, text, finished: n % 7 === 0,
  finishedAt: null, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});

const key = (k) => `a${k.toString(36).padStart(4, '0')}`;

/** 30 top items; the first has 1,000 children; the rest spread two levels deep: `count` items in all. */
export function largeDocument(count = 23430) {
  const items = [];
  let n = 0;
  const add = (parent, position, text) => (items.push(record(n, parent, position, text)), id(n++));
  const tops = Array.from({ length: 30 }, (_, i) => add('root', key(i), `Top ${i}`));
  for (let i = 0; i < 1000; i++) add(tops[0], key(i), `Sibling ${i}`);
  let left = count - items.length;
  for (let t = 1; left > 0; t = (t % 29) + 1) {
    const parent = add(tops[t], key(items.length), `Group ${items.length}`);
    left--;
    for (let c = 0; c < 20 && left > 0; c++, left--) add(parent, key(c), `Task ${items.length} with some text`);
  }
  return items;
}

/** A document of one item. */
export const oneItem = () => [record(0, 'root', 'a0', 'Only')];
