// Small documents for unit tests.
import type { ItemRecord } from '../item';
import { RootStore } from '../root-store';

/** A valid 24-character id made from a short name. */
export function id(name: string): string {
  return name.toLowerCase().padEnd(24, '0');
}

export function record(name: string, parent = 'root', position = 'a0', fields: Partial<ItemRecord> = {}): ItemRecord {
  return {
    id: id(name),
    parent_id: parent === 'root' || parent === 'trash' ? parent : id(parent),
    position,
    text: name,
    finished: false,
    finishedAt: null,
    createdAt: '2025-01-01T00:00:00.000Z',
    updatedAt: '2025-01-01T00:00:00.000Z',
    ...fields,
  };
}

/** A store holding the given records as a loaded document. */
export function storeWith(records: readonly unknown[] = [], currentFile: string | null = '/docs/test.qvn'): RootStore {
  const store = new RootStore();
  store.pool.JSONToPool(JSON.stringify(records));
  store.file.currentFile = currentFile;
  return store;
}

/** Runs the change inside a transaction, as commands do. */
export function change(store: RootStore, fn: (store: RootStore) => void, trigger = 'Test') {
  return store.transactions.transaction(() => fn(store), trigger);
}
