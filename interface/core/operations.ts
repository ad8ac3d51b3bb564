// What a transaction records: one operation per change of the document.
import type { ItemRecord, ObservedField } from './item';
import type { Trigger } from './triggers';

export interface ItemOperation {
  type: 'add' | 'remove';
  itemId: string;
  itemData: ItemRecord;
}

export interface UpdateOperation {
  type: 'update';
  itemId: string;
  property: ObservedField;
  oldValue: unknown;
  newValue: unknown;
}

export type Operation = ItemOperation | UpdateOperation;

export interface UiSnapshot {
  selection: string[];
  path: string[];
  editingItemId: string | null;
  caretPosition: number | null;
}

export type TransactionType = 'transaction' | 'undo' | 'redo' | 'file';

export interface Transaction {
  operations: Operation[];
  trigger: Trigger | null;
  beforeState: UiSnapshot | null;
  afterState: UiSnapshot | null;
}
