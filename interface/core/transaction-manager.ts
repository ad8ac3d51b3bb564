// Transactions over the document: the record of every change, the undo and
// redo stacks, and the automatic save that follows each commit.
import { action, computed, makeObservable, observable, runInAction, type IObservableArray } from 'mobx';
import { SaveCurrentFileCommand } from './commands/save-current-file';
import { savesEnded } from './document-writer';
import { isNativeShell } from './host';
import type { Operation, Transaction, TransactionType } from './operations';
import type { Item, ItemRecord } from './item';
import type { Pool } from './pool';
import type { RootStore } from './root-store';
import { StateManager } from './state-manager';
import { TEXT } from './texts';
import { SAVE_DELAY_MS, SAVE_RETRY_MS } from './timings';
import { TRIGGERS, type Trigger } from './triggers';
import { TurnQueue } from './turn-queue';

type OpenType = TransactionType | 'none';

export class TransactionManager {
  readonly undoStack: IObservableArray<Transaction> = observable.array<Transaction>([], { deep: false });
  readonly redoStack: IObservableArray<Transaction> = observable.array<Transaction>([], { deep: false });
  trigger: Trigger | null = null;
  transactionType: OpenType = 'none';
  currentOperations: Operation[] = [];
  cancelCurrentTransaction = false;
  source: string | undefined = undefined;
  currentTransaction: Transaction | null = null;
  readonly stateManager: StateManager;
  saveTimeout: ReturnType<typeof setTimeout> | null = null;
  /** The next attempt after a failed save, while no commit has scheduled one. */
  retryTimeout: ReturnType<typeof setTimeout> | null = null;
  /** Commands and direct callers take turns here, so transactions never overlap. */
  readonly turns = new TurnQueue();

  /** The automatic save runs only inside the native shell, as seen when the store was built. */
  private readonly autoSave: boolean;

  constructor(private readonly store: RootStore) {
    this.stateManager = new StateManager(store);
    this.autoSave = isNativeShell();
    makeObservable(this, {
      canUndo: computed,
      canRedo: computed,
      undo: action,
      redo: action,
      clearHistory: action,
    });
  }

  get canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  get canRedo(): boolean {
    return this.redoStack.length > 0;
  }

  /** Runs the function in a new transaction and commits it. */
  transaction(fn: () => void, trigger: Trigger | null, type: TransactionType = 'transaction', source?: string): Transaction | undefined {
    this.beginTransaction(trigger, type, source);
    try {
      runInAction(fn);
    } catch (error) {
      this.cancelTransaction();
      throw error;
    }
    return this.commitTransaction();
  }

  async transactionAsync(
    fn: () => Promise<void>,
    trigger: Trigger | null,
    type: TransactionType = 'transaction',
    source?: string,
  ): Promise<Transaction | undefined> {
    this.beginTransaction(trigger, type, source);
    try {
      await fn();
    } catch (error) {
      this.cancelTransaction();
      throw error;
    }
    return this.commitTransaction();
  }

  /** For direct callers that may meet an open asynchronous transaction: runs `transaction` in its turn. */
  transactionWhenIdle(
    fn: () => void,
    trigger: Trigger | null,
    type: TransactionType = 'transaction',
    source?: string,
  ): Promise<Transaction | undefined> {
    return this.turns.whenIdle(() => this.transaction(fn, trigger, type, source));
  }

  beginTransaction(trigger: Trigger | null, type: TransactionType = 'transaction', source?: string): void {
    if (this.transactionType !== 'none') throw new Error(TEXT.transactionAlreadyOpen + this.trigger);
    this.trigger = trigger ?? null;
    this.transactionType = type;
    this.source = source;
    this.currentOperations = [];
    const transaction: Transaction = { operations: [], trigger: null, beforeState: null, afterState: null };
    this.currentTransaction = transaction;
    transaction.beforeState = this.stateManager.captureSync();
    if (trigger) transaction.trigger = trigger;
  }

  cancelTransaction(): void {
    this.reset();
    this.cancelCurrentTransaction = false;
  }

  /** A running command found nothing to do: its transaction is discarded at commit. */
  cancelCurrentTransactionFromExecution(): void {
    this.cancelCurrentTransaction = true;
  }

  /** Takes the operation over: the record is the transaction's from now on, and its maker keeps no hold on it. */
  recordOperation(operation: Operation): void {
    if (this.transactionType === 'none') throw new Error(TEXT.notInTransaction);
    this.currentOperations.push(operation);
  }

  commitTransaction(): Transaction | undefined {
    if (this.cancelCurrentTransaction) {
      this.cancelTransaction();
      return undefined;
    }
    if (this.transactionType === 'none') throw new Error(TEXT.notInTransaction);
    const transaction = this.currentTransaction;
    if (transaction === null) throw new Error(TEXT.noCurrentTransaction);
    const type = this.transactionType;
    // The pool and the items record fresh plain records that nothing else holds, so the list is taken as it is.
    const operations = this.currentOperations;
    if (operations.length === 0 && type !== 'file') {
      const trigger = this.trigger;
      this.cancelTransaction();
      throw new Error(TEXT.noOperationsToCommit + trigger);
    }
    transaction.operations = operations;
    const source = this.source;
    void this.stateManager.captureAsync().then((after) => {
      transaction.afterState = after;
      const before = transaction.beforeState;
      console.info(TEXT.transactionLog, {
        trigger: transaction.trigger,
        operations,
        transactionType: type,
        source,
        before: before && { selection: before.selection, path: before.path, editingItemId: before.editingItemId, caretPosition: before.caretPosition },
        after: { selection: after.selection, path: after.path, editingItemId: after.editingItemId, caretPosition: after.caretPosition },
      });
    });
    if (operations.length > 0) {
      runInAction(() => {
        if (type === 'transaction') {
          this.undoStack.push(transaction);
          this.redoStack.clear();
        } else if (type === 'undo') {
          this.redoStack.push(transaction);
        } else if (type === 'redo') {
          this.undoStack.push(transaction);
        }
      });
    }
    this.reset();
    // Clearing or replacing the document is not a change of it: the file stays untouched.
    if (type !== 'file') {
      if (this.autoSave) this.store.file.version?.changed();
      this.scheduleSave();
    }
    return transaction;
  }

  undo(): void {
    if (this.transactionType !== 'none') throw new Error(TEXT.transactionAlreadyOpen + this.trigger);
    const transaction = this.undoStack.pop();
    if (transaction === undefined) return;
    this.applyInverse(transaction, 'undo');
    if (transaction.beforeState) this.stateManager.restore(transaction.beforeState);
  }

  redo(): void {
    if (this.transactionType !== 'none') throw new Error(TEXT.transactionAlreadyOpen + this.trigger);
    const transaction = this.redoStack.pop();
    if (transaction === undefined) return;
    this.applyInverse(transaction, 'redo');
    if (transaction.beforeState) this.stateManager.restore(transaction.beforeState);
  }

  /** Empties both stacks: undo never reaches into another document. */
  clearHistory(): void {
    this.undoStack.clear();
    this.redoStack.clear();
  }

  /** (Re)starts the automatic-save delay. */
  scheduleSave(): void {
    if (!this.autoSave) return;
    this.cancelRetry();
    if (this.saveTimeout !== null) clearTimeout(this.saveTimeout);
    this.saveTimeout = setTimeout(() => {
      this.saveTimeout = null;
      this.store.commands.executeCommand(new SaveCurrentFileCommand(TRIGGERS.saveFile));
    }, SAVE_DELAY_MS);
  }

  /** After a failed save: writes the document again in a few seconds, unless a commit schedules a save first. */
  scheduleRetry(): void {
    if (!this.autoSave || this.saveTimeout !== null) return;
    this.cancelRetry();
    this.retryTimeout = setTimeout(() => {
      this.retryTimeout = null;
      if (this.saveTimeout !== null || !this.store.file.version?.unsaved) return;
      this.store.commands.executeCommand(new SaveCurrentFileCommand(TRIGGERS.saveFile));
    }, SAVE_RETRY_MS);
  }

  cancelRetry(): void {
    if (this.retryTimeout !== null) clearTimeout(this.retryTimeout);
    this.retryTimeout = null;
  }

  /**
   * Takes over a pending automatic save, or the next attempt after a failed one: waits for the
   * saves being written, then writes the document now if its file still lacks a commit. Answers
   * whether the file holds every commit; a failure is logged and reported by the save itself.
   */
  async flushSave(): Promise<boolean> {
    if (this.saveTimeout !== null) clearTimeout(this.saveTimeout);
    this.saveTimeout = null;
    this.cancelRetry();
    await savesEnded();
    const version = this.store.file.version;
    if (version === null || !version.unsaved) return true;
    const command = new SaveCurrentFileCommand(TRIGGERS.saveFile);
    return this.turns.whenIdle(async () => {
      if (!command.canExecute(this.store)) return true;
      return command.execute(this.store).then(
        () => !version.unsaved,
        () => false,
      );
    });
  }

  private applyInverse(transaction: Transaction, type: 'undo' | 'redo'): void {
    const pool = this.store.pool;
    const operations = transaction.operations;
    this.transaction(
      () => {
        for (let index = operations.length - 1; index >= 0; index--) {
          const operation = operations[index];
          if (operation.type === 'update') {
            pool.itemsById.peek(operation.itemId)?.updateField(operation.property, operation.oldValue ?? null);
          } else if (operation.type === 'add') {
            const run = removalRun(pool, operations, index);
            if (run.length > 1) {
              pool.removeItems(run);
              index -= run.length - 1;
            } else {
              pool.removeItemById(operation.itemId);
            }
          } else {
            // A removal recorded without its data puts nothing back.
            const records = additionRun(operations, index);
            if (records.length > 0) {
              pool.addItems(records);
              index -= records.length - 1;
            }
          }
        }
      },
      TRIGGERS.applyInverse,
      type,
    );
  }

  private reset(): void {
    this.trigger = null;
    this.transactionType = 'none';
    this.currentOperations = [];
    this.currentTransaction = null;
  }
}

/**
 * The items that undoing the additions from `from` downwards removes, one
 * after another: the run stops before an addition whose item is gone (its
 * removal fails on its own) or whose id the run already holds (its removal
 * then finds the item that took that id).
 */
function removalRun(pool: Pool, operations: readonly Operation[], from: number): Item[] {
  const run: Item[] = [];
  const ids = new Set<string>();
  for (let index = from; index >= 0; index--) {
    const operation = operations[index];
    if (operation.type !== 'add' || ids.has(operation.itemId)) break;
    const item = pool.itemsById.peek(operation.itemId);
    if (item === undefined) break;
    ids.add(operation.itemId);
    run.push(item);
  }
  return run;
}

/** The items that undoing the removals from `from` downwards adds back, one after another. */
function additionRun(operations: readonly Operation[], from: number): ItemRecord[] {
  const run: ItemRecord[] = [];
  for (let index = from; index >= 0; index--) {
    const operation = operations[index];
    if (operation.type !== 'remove' || !operation.itemData) break;
    run.push(operation.itemData);
  }
  return run;
}
