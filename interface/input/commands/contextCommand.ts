// The base of the editing commands: the context check is a list of accepted contexts.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';

/** Accepts every context. */
export const ANY_CONTEXT = 'any';

export type AcceptedContexts = readonly Context[] | typeof ANY_CONTEXT;

export abstract class ContextCommand<P = undefined> extends Command<P> {
  protected abstract readonly contexts: AcceptedContexts;

  canExecute(store: RootStore): boolean {
    return this.contexts === ANY_CONTEXT || this.contexts.includes(store.ui.context);
  }
}

/** A command that changes neither the document nor the transaction record. */
export abstract class UiCommand<P = undefined> extends ContextCommand<P> {
  override inTransaction = false;
}
