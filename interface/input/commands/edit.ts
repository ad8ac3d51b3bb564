// Entering and leaving the editor, storing its text, and moving the editing
// to a neighbouring, parent or child item.
import { runInAction } from 'mobx';
import { eventBus } from '../../core/event-bus';
import type { RootStore } from '../../core/root-store';
import type { ActionName } from '../actionTable';
import { ContextCommand, UiCommand } from './contextCommand';
import { later, startEditing } from './handover';
import { EDIT_TRIGGERS, type EditTrigger } from './editTriggers';
import { itemIdOrFirstSelected, parentItemOf } from './placement';
import { ENTER_EDIT_WITH_MOUSE_DELAY_MS } from './timings';

const ENTER_EDIT_WITH_MOUSE: ActionName = 'EnterEditWithMouse';

export interface EnterEditParams {
  itemId?: string;
  /** Why editing starts; ENTER_SELECTED_ITEM when absent. */
  trigger?: EditTrigger;
  caretPosition?: number;
}

/** Edits the item (`itemId`, else the first selected item). */
export class EnterEditCommand extends UiCommand<EnterEditParams> {
  protected readonly contexts = ['selection', 'dialog-contextmenu', 'none'] as const;

  execute(store: RootStore): void {
    const itemId = itemIdOrFirstSelected(store, this.params?.itemId);
    if (itemId === undefined || store.pool.getItemById(itemId) === undefined) return;
    store.ui.setEditingItemId(itemId);
    const payload = { ...this.params, trigger: this.params?.trigger ?? EDIT_TRIGGERS.enterSelectedItem, itemId };
    const emit = () => eventBus.emit('startEditing', payload);
    if (this.trigger === ENTER_EDIT_WITH_MOUSE) setTimeout(emit, ENTER_EDIT_WITH_MOUSE_DELAY_MS);
    else emit();
  }
}

/**
 * Leaves the editor. An item left empty and without children is removed outright, as one
 * undo step; otherwise leaving adds no undo step. The editor lets go of its text before the
 * removal's transaction opens (text still pending was stored before this command ran).
 */
export class ExitEditCommand extends UiCommand {
  protected readonly contexts = ['edition'] as const;

  execute(store: RootStore): void {
    const ui = store.ui;
    const itemId = ui.editingItemId;
    if (itemId !== null) eventBus.emit('endEditing', { itemId });
    const item = itemId === null ? undefined : store.pool.getItemById(itemId);
    if (item === undefined || item.text.trim() !== '' || item.hasChildren) {
      runInAction(() => ui.setEditingItemId(null));
      return;
    }
    store.transactions.transaction(
      () => {
        const before = store.columns.getColumnByChildId(item.id)?.getPreviousItemFromList([item.id]);
        const parent = parentItemOf(store, item);
        store.pool.removeItemByItem(item);
        ui.path.remove(item.id);
        ui.selectedItem([]);
        if (before !== undefined) ui.selectedItem(before.item.id);
        else if (parent !== undefined) ui.selectedItem(parent.id);
        ui.setEditingItemId(null);
      },
      this.trigger,
      'transaction',
      this.source,
    );
  }
}

/** Stores the editor's text. Built only by the item editor; it is what pending edits are committed with. */
export class ChangeTextCommand extends ContextCommand<{ itemId: string; value: string }> {
  protected readonly contexts = ['edition'] as const;
  override commitsPendingEdits = false;

  execute(store: RootStore): void {
    const { itemId, value } = this.params!;
    store.pool.getItemById(itemId)?.updateText(value);
  }
}

interface CaretParams {
  itemId: string;
  caretPosition?: number;
}

/** Moves the editing to the neighbouring item of the column, carrying the caret offset. */
abstract class ChangeEditCaretCommand extends UiCommand<CaretParams> {
  protected readonly contexts = ['edition'] as const;
  protected abstract readonly step: -1 | 1;
  protected abstract readonly editTrigger: EditTrigger;

  execute(store: RootStore): void {
    const { itemId, caretPosition } = this.params!;
    const current = store.columns.getColumnItemByItemId(itemId);
    const target = this.step < 0 ? current?.getPreviousItem() : current?.getNextItem();
    if (target === undefined) return;
    startEditing(store, target.item.id, this.editTrigger, caretPosition);
  }
}

export class ChangeEditCaretUpCommand extends ChangeEditCaretCommand {
  protected readonly step = -1;
  protected readonly editTrigger = EDIT_TRIGGERS.arrowUp;
}

export class ChangeEditCaretDownCommand extends ChangeEditCaretCommand {
  protected readonly step = 1;
  protected readonly editTrigger = EDIT_TRIGGERS.arrowDown;
}

/** Selects the edited item's parent, then edits it on the next turn; nothing for a top-level item. */
export class NavigateLeftFromEditCommand extends UiCommand {
  protected readonly contexts = ['edition'] as const;

  execute(store: RootStore): void {
    const edited = store.ui.editingItemId === null ? undefined : store.pool.getItemById(store.ui.editingItemId);
    const parent = edited === undefined ? undefined : parentItemOf(store, edited);
    if (parent === undefined) return;
    store.ui.selectedItem(parent.id);
    later(() => startEditing(store, parent.id, EDIT_TRIGGERS.enterSelectedItem));
  }
}

/** Selects the edited item's first child, then edits it on the next turn; nothing without children. */
export class NavigateRightFromEditCommand extends UiCommand {
  protected readonly contexts = ['edition'] as const;

  execute(store: RootStore): void {
    const editedId = store.ui.editingItemId;
    const child = editedId === null ? undefined : store.pool.getItemsByParentId(editedId)[0];
    if (child === undefined) return;
    store.ui.selectedItem(child.id);
    later(() => startEditing(store, child.id, EDIT_TRIGGERS.enterSelectedItem));
  }
}
