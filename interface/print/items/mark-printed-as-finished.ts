// Marks the printed items finished after a print: one transaction, so one undo step.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';

const CONTEXTS: readonly Context[] = ['dialog-print', 'selection', 'none'];

export const MARK_PRINTED_TRIGGER = 'MarkPrintedAsFinished';

export class MarkPrintedAsFinishedCommand extends Command<{ itemIds: readonly string[] }> {
  canExecute(store: RootStore): boolean {
    return CONTEXTS.includes(store.ui.context);
  }

  /** Missing items and items already finished are left alone; a folder ticket marks the folder only. */
  execute(store: RootStore): void {
    for (const id of this.params?.itemIds ?? []) {
      const item = store.pool.getItemById(id);
      if (item !== undefined && !item.finished) item.updateFinished(true);
    }
  }
}

/** Whether marking the items would change one. */
export function hasUnfinished(store: RootStore, itemIds: readonly string[]): boolean {
  return itemIds.some((id) => store.pool.getItemById(id)?.finished === false);
}
