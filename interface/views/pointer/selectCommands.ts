// Selecting with the pointer: a plain click, the add and extend modifiers, and
// a click into another row's text while editing.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import { eventBus } from '../../core/event-bus';
import type { RootStore } from '../../core/root-store';
import { EDIT_TRIGGERS } from '../editor/constants';
import { POINTER_TEXTS } from './texts';

export interface ItemParams {
  itemId: string;
}

abstract class SelectionCommand extends Command<ItemParams> {
  override inTransaction = false;
  protected abstract readonly contexts: readonly Context[];

  canExecute(store: RootStore): boolean {
    return this.contexts.includes(store.ui.context);
  }

  protected get itemId(): string {
    return this.params!.itemId;
  }
}

export class SelectCommand extends SelectionCommand {
  protected readonly contexts = ['none', 'selection'] as const;

  execute(store: RootStore): void {
    console.log(POINTER_TEXTS.selectLog, store.ui.context);
    store.ui.selectedItem(this.itemId);
    store.ui.openFolder(this.itemId);
  }
}

export class AddToSelectionCommand extends SelectionCommand {
  protected readonly contexts = ['none', 'selection'] as const;

  execute(store: RootStore): void {
    if (store.ui.selection.length === 0) {
      new SelectCommand(this.trigger, this.params).execute(store);
      return;
    }
    store.ui.addItemToSelection(this.itemId);
  }
}

export class ExtendSelectionCommand extends SelectionCommand {
  protected readonly contexts = ['none', 'selection'] as const;

  execute(store: RootStore): void {
    const ui = store.ui;
    const anchor = ui.selection[0];
    if (anchor === undefined) {
      new SelectCommand(this.trigger, this.params).execute(store);
      return;
    }
    const column = store.columns.getColumnByChildId(anchor);
    if (column === undefined) return;
    const ids = column.columnItems.map((columnItem) => columnItem.item.id);
    const from = ids.indexOf(anchor);
    const to = ids.indexOf(this.itemId);
    if (from < 0 || to < 0) return;
    const range = ids.slice(Math.min(from, to), Math.max(from, to) + 1).filter((id) => id !== anchor);
    ui.selectedItem([anchor, ...range]);
  }
}

export class ChangeEditCaretCommand extends SelectionCommand {
  protected readonly contexts = ['edition'] as const;

  execute(store: RootStore): void {
    const ui = store.ui;
    ui.setEditingItemId(this.itemId);
    ui.selectedItem(this.itemId);
    ui.openFolder(this.itemId);
    eventBus.emit('startEditing', { itemId: this.itemId, trigger: EDIT_TRIGGERS.changeCaret });
  }
}
