// Properties of opening a document: whatever array a file holds, the open
// either takes it or leaves everything as it was, and what it takes saves
// back to a text that loads to the same tree.
import fc from 'fast-check';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { files, installFilesHost } from '../testing/files-host';
import { OpenFileCommand } from './file-commands';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
vi.mock('../../views/kit/toast', () => ({ toast: vi.fn() }));

const DOC = [record('b', 'root', 'a1'), record('a', 'root', 'a0'), record('a1', 'a', 'a0')];

const itemId = fc.constantFrom(id('a'), id('b'), id('c'), '');
const anyValue = fc.jsonValue({ maxDepth: 2 });
const text = fc.string({ unit: 'binary', maxLength: 8 });
/** An element shaped like an item: any of the keys, each of the right type or not. */
const itemLike = fc.record(
  {
    id: fc.oneof(itemId, anyValue),
    parent_id: fc.oneof(fc.constantFrom('root', 'trash'), itemId, anyValue),
    position: fc.oneof(fc.constantFrom('a0', 'a1', 'Zz', ''), anyValue),
    text: fc.oneof(text, anyValue),
    finished: fc.oneof(fc.boolean(), anyValue),
    finishedAt: anyValue,
    createdAt: anyValue,
    updatedAt: anyValue,
    other: anyValue,
  },
  { requiredKeys: [] },
);
const elements = fc.array(fc.oneof({ weight: 5, arbitrary: itemLike }, { weight: 1, arbitrary: anyValue }), { maxLength: 8 });

/** What an open may change. */
function state(store: RootStore) {
  return {
    file: store.file.currentFile,
    items: store.pool.poolToJSON(),
    selection: [...store.ui.selection],
    path: [...store.ui.path],
    undo: store.transactions.undoStack.length,
  };
}

/** The tree a pool holds: each parent's children in order, with their records. */
function tree(store: RootStore) {
  const lists = [...store.pool.itemsByParentId.keys()].sort().map((parent) => [parent, store.pool.getItemsByParentId(parent).map((i) => i.toPlain())]);
  return { lists, records: store.pool.items.map((i) => i.toPlain()) };
}

beforeEach(() => {
  installFilesHost();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

describe('opening any array', () => {
  it('takes the document or leaves the open one as it was; what it takes saves back to the same tree', async () => {
    await fc.assert(
      fc.asyncProperty(elements, async (list) => {
        const store = storeWith(DOC, '/docs/old.qvn');
        store.ui.selectedItem(id('a1'));
        const before = state(store);
        files.set('/docs/any.qvn', JSON.stringify(list));
        const opened = await new OpenFileCommand('OpenFileWithMouse', { path: '/docs/any.qvn' }).execute(store).then(
          () => true,
          () => false,
        );
        if (!opened) {
          expect(state(store)).toEqual(before);
          return;
        }
        expect(store.file.currentFile).toBe('/docs/any.qvn');
        expect(store.pool.items).toHaveLength(list.length);
        const saved = store.pool.poolToJSON();
        const again = storeWith([], null);
        again.pool.JSONToPool(saved);
        expect(tree(again)).toEqual(tree(store));
        expect(again.pool.poolToJSON()).toBe(saved);
      }),
      { numRuns: 150 },
    );
  }, 60000);
});
