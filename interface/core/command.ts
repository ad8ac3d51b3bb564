// The base of every command: a trigger, optional params and a source tag,
// with a context check and the work itself.
import type { RootStore } from './root-store';
import type { Trigger } from './triggers';

export abstract class Command<P = undefined> {
  /** Whether the command manager runs the command inside a transaction. */
  inTransaction = true;
  /** Asynchronous commands finish later; set by `AsyncCommand`. */
  readonly isAsync: boolean = false;
  /** Whether text pending in the item editor is committed before the command runs; the text update itself opts out. */
  commitsPendingEdits = true;

  constructor(
    public trigger: Trigger,
    public params?: P,
    public source?: string,
  ) {}

  abstract canExecute(store: RootStore): boolean;
  abstract execute(store: RootStore): void | Promise<void>;
}

/** A command whose work finishes after waiting on the host or the platform. */
export abstract class AsyncCommand<P = undefined> extends Command<P> {
  override readonly isAsync = true;
  abstract override execute(store: RootStore): Promise<void>;
}
