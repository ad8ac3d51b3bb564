// The editing hand-over: telling the editor where editing starts, reading its
// caret, and the steps that run once a command's transaction has committed
// (each re-reads the store and runs as one action).
import { runInAction } from 'mobx';
import { unlessCaretMoved } from '../../core/caret-moves';
import { eventBus } from '../../core/event-bus';
import type { RootStore } from '../../core/root-store';
import { nextTurn } from '../../core/timings';
import { EDIT_TRIGGERS, type EditTrigger } from './editTriggers';
import { CARET_RESTORE_DELAY_MS } from './timings';

/** Runs the step on the next turn, once the command's transaction has committed. */
export function later(step: () => void): void {
  nextTurn(() => runInAction(step));
}

/** Makes the item the editing item (selected alone, path set to it) and tells its editor; nothing when it is gone. */
export function startEditing(store: RootStore, itemId: string, trigger: EditTrigger, caretPosition?: number): void {
  if (store.pool.getItemById(itemId) === undefined) return;
  store.ui.setEditingItemId(itemId);
  eventBus.emit('startEditing', caretPosition === undefined ? { itemId, trigger } : { itemId, trigger, caretPosition });
}

/** The caret offset the item's editor reports; undefined when no editor answers. */
export function readCaretPosition(itemId: string): number | undefined {
  let position: number | undefined;
  eventBus.emit('getCaretPosition', { itemId, callback: (value) => (position = value) });
  return position;
}

/**
 * On the next turn, editing restarts on the item with the caret where it was; the restore that
 * follows is dropped once the caret moved (letters typed right after the key).
 */
export function resumeEditing(store: RootStore, itemId: string, caretPosition: number | undefined): void {
  later(() => {
    if (store.pool.getItemById(itemId) === undefined) return;
    store.ui.selectedItem(itemId);
    const trigger = EDIT_TRIGGERS.enterSelectedItem;
    eventBus.emit('startEditing', caretPosition === undefined ? { itemId, trigger } : { itemId, trigger, caretPosition });
    if (caretPosition === undefined) return;
    const restore = () => eventBus.emit('setCaretPosition', { itemId, position: caretPosition });
    setTimeout(unlessCaretMoved(restore), CARET_RESTORE_DELAY_MS);
  });
}
