// Compact text of a document tree for tests: "A(B, C[x]), D".
import type { RootStore } from '../../core/root-store';

export function outline(store: RootStore, parentId = 'root'): string {
  return store.pool
    .getItemsByParentId(parentId)
    .map((item) => {
      const children = outline(store, item.id);
      return `${item.text}${item.finished ? '[x]' : ''}${children ? `(${children})` : ''}`;
    })
    .join(', ');
}

/** Texts of the selected items, in selection order. */
export function selectedTexts(store: RootStore): string[] {
  return store.ui.selection.map((id) => store.pool.getItemById(id)?.text ?? `?${id}`);
}

/** Lets the command queue and pending promises settle. */
export async function settle(store: RootStore): Promise<void> {
  await store.transactions.turns.whenIdle(() => undefined);
  await new Promise((resolve) => setTimeout(resolve, 0));
}
