// Copy, cut and paste of whole subtrees as a Markdown task list.
import { runInAction } from 'mobx';
import { AsyncCommand } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { Item } from '../../core/item';
import { comparePosition, orderKeysAfter, orderKeysBetween, orderKeysFirst } from '../../core/order-keys';
import { planCopies } from '../../core/planned-copies';
import type { RootStore } from '../../core/root-store';
import type { Column } from '../../core/columns';
import { POINTER_TEXTS } from '../pointer/texts';
import { readClipboardText, writeClipboardText } from './clipboard';
import { parseMarkdownChecklist, toMarkdownChecklist, type ChecklistNode } from './markdownChecklist';

/** The selected ids that name an item, in position order. */
function selectedItems(store: RootStore): Item[] {
  return store.ui.selection
    .map((id) => store.pool.getItemById(id))
    .filter((item): item is Item => item !== undefined)
    .sort(comparePosition);
}

function checklistOf(store: RootStore, items: readonly Item[]): string {
  return toMarkdownChecklist(items, (item) => store.pool.getItemsByParentId(item.id));
}

export class CopyCommand extends AsyncCommand {
  override inTransaction = false;
  private static readonly contexts: readonly Context[] = ['selection', 'dialog-contextmenu'];

  canExecute(store: RootStore): boolean {
    return CopyCommand.contexts.includes(store.ui.context);
  }

  async execute(store: RootStore): Promise<void> {
    if (store.ui.selection.length === 0) return;
    try {
      await writeClipboardText(checklistOf(store, selectedItems(store)));
    } catch (error) {
      console.error(POINTER_TEXTS.copyFailed, error);
    }
  }
}

export class CutCommand extends AsyncCommand {
  canExecute(store: RootStore): boolean {
    return store.ui.selection.length > 0;
  }

  async execute(store: RootStore): Promise<void> {
    const transactions = store.transactions;
    const items = selectedItems(store);
    const first = store.pool.getItemById(store.ui.selection[0]);
    const column = first === undefined ? undefined : store.columns.getColumnById(first.parent_id);
    if (items.length === 0 || column === undefined) {
      transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    const previous = column.getPreviousItemFromList(store.ui.selection)?.item.id;
    try {
      await writeClipboardText(checklistOf(store, items));
    } catch (error) {
      console.error(POINTER_TEXTS.cutFailed, error);
      transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    runInAction(() => {
      const pool = store.pool;
      const ui = store.ui;
      const removed: Item[] = [];
      for (const item of items) {
        if (pool.getItemById(item.id) !== item) continue;
        // Descendants before their parents, so undo puts parents back first.
        const below = pool.getItemsRecursively(item.id);
        for (let index = below.length - 1; index >= 0; index--) removed.push(below[index]);
        removed.push(item);
      }
      pool.removeItems(removed);
      const onPath = new Set<string>(ui.path);
      const gone = new Set<string>();
      if (onPath.size > 0) for (const item of removed) if (onPath.has(item.id)) gone.add(item.id);
      if (gone.size > 0) ui.path.replace(ui.path.filter((id) => !gone.has(id)));
      ui.selection.clear();
      if (previous !== undefined && pool.getItemById(previous) !== undefined) ui.selectedItem(previous);
      else ui.adjustColumnOffset();
    });
  }
}

export interface PasteParams {
  columnId?: string;
  afterItemId?: string;
}

interface Insertion {
  column: Column;
  parentId: string;
  keys: (n: number) => string[];
}

function keysAfterRow(column: Column, row: Item | undefined, n: number): string[] {
  const rows = column.columnItems;
  if (row === undefined) {
    const last = rows.at(-1);
    return last === undefined ? orderKeysFirst(n) : orderKeysAfter(last.item.position, n);
  }
  const index = rows.findIndex((columnItem) => columnItem.item === row);
  const next = rows[index + 1];
  return next === undefined ? orderKeysAfter(row.position, n) : orderKeysBetween(row.position, next.item.position, n);
}

function insertionFor(store: RootStore, params: PasteParams | undefined): Insertion | null {
  const columnId = params?.columnId;
  if (columnId !== undefined) {
    const column = store.columns.getColumnById(columnId);
    if (column === undefined) return null;
    const reference = params?.afterItemId === undefined ? undefined : store.pool.getItemById(params.afterItemId);
    const row = column.columnItems.some((columnItem) => columnItem.item === reference) ? reference : undefined;
    return { column, parentId: columnId, keys: (n) => keysAfterRow(column, row, n) };
  }
  const firstId = store.ui.selection[0];
  const first = firstId === undefined ? undefined : store.pool.getItemById(firstId);
  const column = first === undefined ? undefined : store.columns.getColumnById(first.parent_id);
  if (first === undefined || column === undefined) return null;
  const lastSelected = column.getLastItemFromList(store.ui.selection)?.item;
  return {
    column,
    parentId: first.parent_id,
    keys: (n) => (lastSelected === undefined ? orderKeysFirst(n) : keysAfterRow(column, lastSelected, n)),
  };
}

export class PasteCommand extends AsyncCommand<PasteParams> {
  private static readonly contexts: readonly Context[] = ['selection', 'edition', 'dialog-contextmenu'];

  canExecute(store: RootStore): boolean {
    return this.params?.columnId !== undefined || PasteCommand.contexts.includes(store.ui.context);
  }

  async execute(store: RootStore): Promise<void> {
    const transactions = store.transactions;
    const text = await readClipboardText();
    const nodes = text === '' ? [] : parseMarkdownChecklist(text);
    const insertion = nodes.length === 0 ? null : insertionFor(store, this.params);
    if (insertion === null) {
      transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    runInAction(() => {
      const copies = planCopies(nodes, insertion.keys(nodes.length), insertion.parentId, {
        fields: (node: ChecklistNode) => ({ text: node.text, finished: node.finished, finishedAt: null }),
        children: (node) => ({ nodes: node.children, positions: orderKeysFirst(node.children.length) }),
      });
      store.pool.addItems(copies.records);
      store.ui.selectedItem(copies.topIds);
    });
  }
}
