// Deleting the selection: its items go to the trash with their subtrees.
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';
import { dropFromPath, reselectAfterRemoval } from './placement';

export class DeleteSelectionCommand extends ContextCommand {
  protected readonly contexts = ['selection', 'dialog-contextmenu'] as const;

  execute(store: RootStore): void {
    const pool = store.pool;
    const ids = store.ui.selection.filter((id) => pool.getItemById(id) !== undefined);
    reselectAfterRemoval(store, ids);
    for (const id of ids) pool.trashItemById(id);
    dropFromPath(store, ids);
  }
}
