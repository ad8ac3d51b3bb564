// Runs command objects: in a transaction unless the command opts out, one at
// a time while an asynchronous transaction is open.
import type { Command } from './command';
import type { RootStore } from './root-store';
import { TEXT } from './texts';

export class CommandManager {
  constructor(private readonly store: RootStore) {}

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
