// The finished state of items: one item from its check box, or the selection.
import type { Item } from '../../core/item';
import type { RootStore } from '../../core/root-store';
import { ContextCommand } from './contextCommand';

/** Sets the item's finished state (the check box passes the negation of the current one). */
export class ChangeFinishedCommand extends ContextCommand<{ itemId: string; value: boolean }> {
  protected readonly contexts = ['selection', 'none', 'edition'] as const;

  execute(store: RootStore): void {
    const { itemId, value } = this.params!;
    store.pool.getItemById(itemId)?.updateFinished(value);
  }
}

/** All selected items become unfinished when all are finished, else all become finished. */
export class ToggleFinishedCommand extends ContextCommand {
  protected readonly contexts = ['selection'] as const;

  execute(store: RootStore): void {
    const pool = store.pool;
    const items = store.ui.selection.map((id) => pool.getItemById(id)).filter((item): item is Item => item !== undefined);
    const finished = !items.every((item) => item.finished);
    // Items already in that state keep the time they were finished.
    for (const item of items) if (item.finished !== finished) item.updateFinished(finished);
  }
}
