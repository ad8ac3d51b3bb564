// Snapshots of the interface state taken around transactions, and their
// restoration after undo and redo.
import { runInAction } from 'mobx';
import { caretMark, unlessCaretMoved, type CaretMark } from './caret-moves';
import { eventBus } from './event-bus';
import type { UiSnapshot } from './operations';
import type { RootStore } from './root-store';
import { nextFrame, nextTurn } from './timings';

/** Why the editor is reopened after a restore. */
export const UNDO_REDO_EDIT_TRIGGER = 'UNDO_REDO';

export class StateManager {
  constructor(private readonly store: RootStore) {}

  captureSync(): UiSnapshot {
    const ui = this.store.ui;
    const editingItemId = ui.editingItemId;
    let caretPosition: number | null = null;
    if (editingItemId !== null) {
      eventBus.emit('getCaretPosition', {
        itemId: editingItemId,
        callback: (position) => {
          caretPosition = position;
        },
      });
    }
    return { selection: ui.selection.slice(), path: ui.path.slice(), editingItemId, caretPosition };
  }

  captureAsync(): Promise<UiSnapshot> {
    return new Promise((resolve) => nextTurn(() => resolve(this.captureSync())));
  }

  restore(snapshot: UiSnapshot): void {
    runInAction(() => {
      const ui = this.store.ui;
      ui.path.replace([...snapshot.path]);
      ui.selection.replace([...snapshot.selection]);
      const n = snapshot.path.length;
      const total = ui.totalColumns;
      const max = ui.maxDisplayedColumns;
      ui.columnOffset = total > max ? Math.min(Math.max(0, n - Math.floor(max / 2)), total - max) : 0;
    });
    const since = caretMark();
    nextTurn(() => this.restoreEditingState(snapshot.editingItemId, snapshot.caretPosition, since));
  }

  /** The caret goes back unless it moved after `since` (letters typed right after the undo stay where they went). */
  restoreEditingState(itemId: string | null, caretPosition: number | null, since: CaretMark = caretMark()): void {
    const ui = this.store.ui;
    if (itemId === null || this.store.pool.getItemById(itemId) === undefined) {
      ui.setEditingItemId(null);
      return;
    }
    ui.openFolder(itemId);
    ui.selectedItem(itemId);
    ui.setEditingItemId(itemId);
    nextFrame(() => {
      eventBus.emit('startEditing', { itemId, trigger: UNDO_REDO_EDIT_TRIGGER });
      if (caretPosition === null) return;
      nextFrame(unlessCaretMoved(() => eventBus.emit('setCaretPosition', { itemId, position: caretPosition }), since));
    });
  }
}
