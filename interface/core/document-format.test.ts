import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from './testing/fake-host';
import { change, id, record, storeWith } from './testing/fixtures';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => fakeHost.reset());

// Odd but valid file content: times without milliseconds or of another type,
// escapes, non-ASCII text, a lone surrogate, U+2028, missing and unknown keys.
const FIXTURE =
  '[' +
  [
    `{"id":"${id('a')}","parent_id":"root","position":"a0","text":"tab\\tquote\\"back\\\\slash\\nline\\r\\b\\f\\u0001\\u001f/\u007f\u2028é😀\\ud800","finished":false,"finishedAt":null,"createdAt":"2020-01-01T00:00:00Z","updatedAt":17}`,
    `{"id":"${id('b')}","parent_id":"${id('a')}","position":"a0","text":"done","finished":true,"finishedAt":"2025-03-01T08:05:09.042Z","createdAt":null,"updatedAt":{"odd":[1]}}`,
    `{"id":"${id('c')}","parent_id":"trash","position":"a1","text":"in the trash","finished":false,"finishedAt":null,"createdAt":null,"updatedAt":null}`,
  ].join(',') +
  ']';

describe('the document file', () => {
  it('writes an unchanged document back byte for byte', () => {
    const store = storeWith();
    store.pool.JSONToPool(FIXTURE);
    expect(store.pool.poolToJSON()).toBe(FIXTURE);
    const again = storeWith();
    again.pool.JSONToPool(store.pool.poolToJSON());
    expect(again.pool.poolToJSON()).toBe(FIXTURE);
  });

  it('fills missing keys with their defaults and drops unknown ones at the next save', () => {
    const store = storeWith();
    store.pool.JSONToPool(`[{"id":"${id('m')}","text":"x","extra":1},5]`);
    expect(store.pool.poolToJSON()).toBe(
      `[{"id":"${id('m')}","parent_id":"root","position":"","text":"x","finished":false,"finishedAt":null,"createdAt":null,"updatedAt":null},` +
        '{"id":"","parent_id":"root","position":"","text":"","finished":false,"finishedAt":null,"createdAt":null,"updatedAt":null}]',
    );
  });

  it('writes times set by the program as ISO-8601 UTC with milliseconds, in storage order', () => {
    const store = storeWith([record('b', 'root', 'a1'), record('a', 'root', 'a0')]);
    vi.useFakeTimers({ now: Date.UTC(2025, 2, 1, 8, 5, 9, 42), toFake: ['Date'] });
    try {
      change(store, () => store.pool.addItem({ id: id('n'), parent_id: 'root', position: 'a2', text: 'new' }));
    } finally {
      vi.useRealTimers();
    }
    const saved = JSON.parse(store.pool.poolToJSON());
    expect(saved.map((r: { text: string }) => r.text)).toEqual(['b', 'a', 'new']);
    expect(saved[2].createdAt).toBe('2025-03-01T08:05:09.042Z');
    expect(saved[2].updatedAt).toBe('2025-03-01T08:05:09.042Z');
    expect(storeWith().pool.poolToJSON()).toBe('[]');
  });

  it('loads in one pass, recording nothing and emptying undo and redo', () => {
    const store = storeWith([record('a')]);
    change(store, () => store.pool.getItemById(id('a'))!.updateText('changed'));
    store.transactions.undo();
    change(store, () => store.pool.getItemById(id('a'))!.updateText('again'));
    expect(store.transactions.canUndo).toBe(true);
    store.pool.JSONToPool(FIXTURE);
    expect(store.transactions.canUndo).toBe(false);
    expect(store.transactions.canRedo).toBe(false);
    expect(store.pool.isLoading).toBe(false);
    expect(store.pool.getItemsByParentId(id('a')).map((i) => i.text)).toEqual(['done']);
    expect(store.pool.getItemById(id('c'))!.isInTrash).toBe(true);
  });

  it.each([
    ['not JSON', '[{', /^The document is not valid JSON: /],
    ['not an array', '{"id":"x"}', 'The document is not a JSON array'],
  ])('refuses a document that is %s and changes nothing', (_name, text, message) => {
    const store = storeWith([record('a')]);
    change(store, () => store.pool.getItemById(id('a'))!.updateText('kept'));
    expect(() => store.pool.JSONToPool(text)).toThrow(message);
    expect(store.pool.poolToJSON()).toContain('"text":"kept"');
    expect(store.pool.getItemById(id('a'))).toBeDefined();
    expect(store.transactions.canUndo).toBe(true);
  });

  it('leaves the pool empty when an element cannot be an item', () => {
    const store = storeWith([record('a')]);
    expect(() => store.pool.JSONToPool(`[{"id":"${id('b')}"},null]`)).toThrow('The document holds an invalid item at index 1');
    expect(store.pool.items.length).toBe(0);
    expect(store.pool.itemsById.size).toBe(0);
    expect(store.pool.itemsByParentId.size).toBe(0);
    expect(store.pool.isLoading).toBe(false);
  });
});
