// Undo and redo, in any context where there is something to undo or redo.
// Text still held by the editor is stored first, as a step of its own.
import { Command } from '../../core/command';
import { eventBus } from '../../core/event-bus';
import type { RootStore } from '../../core/root-store';

export class UndoCommand extends Command {
  override inTransaction = false;

  /** While an item is edited, its unsaved typing is a step of its own, stored before the undo. */
  canExecute(store: RootStore): boolean {
    return store.transactions.canUndo || store.ui.editingItemId !== null;
  }

  execute(store: RootStore): void {
    eventBus.emit('saveBeforeUndoRedo', { itemId: store.ui.editingItemId });
    store.transactions.undo();
  }
}

export class RedoCommand extends Command {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return store.transactions.canRedo;
  }

  execute(store: RootStore): void {
    eventBus.emit('saveBeforeUndoRedo', { itemId: store.ui.editingItemId });
    store.transactions.redo();
  }
}
