// Opening the trash menu, and emptying the trash.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import { TRASH_ID } from '../../core/ids';
import type { RootStore } from '../../core/root-store';

const TRASH_MENU_CONTEXTS: readonly Context[] = ['none', 'selection', 'dialog-contextmenu'];

export class OpenTrashMenuCommand extends Command {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return TRASH_MENU_CONTEXTS.includes(store.ui.context);
  }

  execute(store: RootStore): void {
    store.ui.setTrashMenu({ isOpen: true });
  }
}

/** Removes every item under "trash", at any depth; an empty trash records nothing. */
export class EmptyTrashCommand extends Command {
  canExecute(): boolean {
    return true;
  }

  execute(store: RootStore): void {
    const pool = store.pool;
    if (!pool.hasTrashedItems) {
      store.transactions.cancelCurrentTransactionFromExecution();
      return;
    }
    // The listing itself, not the derived value: read inside an action, that would observe every item it visits.
    pool.removeItems(pool.getItemsRecursively(TRASH_ID));
  }
}
