// A compact outline notation for command tests. One item per line, two spaces
// of indentation per level: `Name`, `Name*` (finished), `Name="text"` (a text
// other than the name; `E=""` is an empty item). Ids come from the names;
// siblings get the first order keys in line order.
import { orderKeysFirst } from '../../../core/order-keys';
import type { RootStore } from '../../../core/root-store';
import { id, record, storeWith } from '../../../core/testing/fixtures';
import type { ItemRecord } from '../../../core/item';
import { ROOT_ID, TRASH_ID } from '../../../core/ids';

const FINISHED_AT = '2025-01-02T00:00:00.000Z';
const LINE = /^( *)(\w+)(\*)?(?:="(.*)")?$/;

export function outline(text: string, rootId: string = ROOT_ID): ItemRecord[] {
  const records: ItemRecord[] = [];
  const siblings = new Map<string, ItemRecord[]>();
  const parents: string[] = [];
  for (const line of text.split('\n')) {
    if (line.trim() === '') continue;
    const match = LINE.exec(line.trimEnd());
    if (match === null) throw new Error(`bad outline line: ${line}`);
    const [, indent, name, finished, ownText] = match;
    const depth = indent.length / 2;
    parents.length = depth;
    const parent = depth === 0 ? rootId : parents[depth - 1];
    const done = finished !== undefined;
    const item = record(name, parent, '', { text: ownText ?? name, finished: done, finishedAt: done ? FINISHED_AT : null });
    records.push(item);
    const group = siblings.get(item.parent_id) ?? [];
    group.push(item);
    siblings.set(item.parent_id, group);
    parents[depth] = name;
  }
  for (const group of siblings.values()) {
    const keys = orderKeysFirst(group.length);
    group.forEach((item, index) => (item.position = keys[index]));
  }
  return records;
}

/** A store with the outline as its open document; `trash` lists trashed subtrees. */
export function storeFrom(text: string, trash = ''): RootStore {
  return storeWith([...outline(text), ...outline(trash, TRASH_ID)]);
}

/** The tree below the parent in the notation's form (texts, not names), siblings in position order. */
export function show(store: RootStore, parentId: string = ROOT_ID): string {
  const lines: string[] = [];
  const walk = (id: string, depth: number) => {
    for (const item of store.pool.getItemsByParentId(id)) {
      lines.push(`${'  '.repeat(depth)}${item.text === '' ? '""' : item.text}${item.finished ? '*' : ''}`);
      walk(item.id, depth + 1);
    }
  };
  walk(parentId, 0);
  return lines.join('\n');
}

/** The document and the trash, for before/after comparisons. */
export function snapshot(store: RootStore): { tree: string; trash: string } {
  return { tree: show(store), trash: show(store, TRASH_ID) };
}

/** Names of the listed ids (the texts of their items), for readable expectations. */
export function names(store: RootStore, ids: readonly string[]): string[] {
  return ids.map((itemId) => store.pool.getItemById(itemId)?.text ?? `?${itemId}`);
}

export function select(store: RootStore, ...itemNames: string[]): void {
  if (itemNames.length === 1) store.ui.selectedItem(id(itemNames[0]));
  else if (itemNames.length > 1) {
    store.ui.selectedItem(id(itemNames[0]));
    for (const name of itemNames.slice(1)) store.ui.addItemToSelection(id(name));
  }
}

export function edit(store: RootStore, name: string): void {
  store.ui.setEditingItemId(id(name));
}

/** Strips the common indentation of a template literal. */
export function dedent(text: string): string {
  const lines = text.split('\n').filter((line) => line.trim() !== '');
  const indent = Math.min(...lines.map((line) => /^ */.exec(line)![0].length));
  return lines.map((line) => line.slice(indent)).join('\n');
}
