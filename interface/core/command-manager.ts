// Runs command objects: in a transaction unless the command opts out, one at
// a time while an asynchronous transaction is open. Text still pending in the
// item editor is committed first, as a transaction of its own.
import type { Command } from './command';
import type { RootStore } from './root-store';
import { TEXT } from './texts';

/** Gives the command that stores pending text (the item editor's text update), or null when nothing is pending. */
export type PendingEditSource = () => Command<unknown> | null;

export class CommandManager {
  private readonly pendingEditSources = new Set<PendingEditSource>();
  private committingPendingEdits = false;

  constructor(private readonly store: RootStore) {}

  /** Registers a source of pending edits (a mounted item editor); the returned function unregisters it. */
  addPendingEditSource(source: PendingEditSource): () => void {
    this.pendingEditSources.add(source);
    return () => this.pendingEditSources.delete(source);
  }

  /**
   * Runs each source's pending command now, each in its own transaction. Called before every
   * command that commits pending edits; outside callers call it when no transaction is open.
   * A failure is logged and does not stop the others.
   */
  commitPendingEdits(): void {
    if (this.committingPendingEdits) return;
    this.committingPendingEdits = true;
    try {
      for (const source of [...this.pendingEditSources]) {
        try {
          const command = source();
          if (command !== null) void this.run(command);
        } catch (error) {
          console.error(TEXT.pendingEditFailed, error);
        }
      }
    } finally {
      this.committingPendingEdits = false;
    }
  }

  /**
   * Runs the command. While an asynchronous transaction is open the command
   * waits its turn; its failure is then written to the console.
   */
  executeCommand<P>(command: Command<P>, source?: string): void {
    if (source !== undefined) command.source = source;
    const turns = this.store.transactions.turns;
    if (turns.isIdle) {
      turns.run(() => this.run(command));
      return;
    }
    turns.run(() => {
      try {
        return this.run(command);
      } catch (error) {
        console.error(TEXT.commandFailed, error);
      }
    });
  }

  /** Returns a promise only for work that must keep the turn until it ends. */
  private run<P>(command: Command<P>): Promise<unknown> | undefined {
    const store = this.store;
    if (!command.canExecute(store)) return undefined;
    if (command.commitsPendingEdits) this.commitPendingEdits();
    const transactions = store.transactions;
    if (command.inTransaction && command.isAsync) {
      return transactions
        .transactionAsync(() => command.execute(store) as Promise<void>, command.trigger, 'transaction', command.source)
        .catch((error: unknown) => console.error(TEXT.asyncTransactionCommandFailed, error));
    }
    if (command.inTransaction) {
      transactions.transaction(() => void command.execute(store), command.trigger, 'transaction', command.source);
      return undefined;
    }
    const result = command.execute(store);
    if (command.isAsync) (result as Promise<void>).catch((error: unknown) => console.error(TEXT.commandFailed, error));
    return undefined;
  }
}
