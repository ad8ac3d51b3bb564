// Opening the command menu, the search dialog and the move menu, and ending a drag.
import type { RootStore } from '../../core/root-store';
import { ANY_CONTEXT, UiCommand } from './contextCommand';

export class OpenCommandMenuCommand extends UiCommand {
  protected readonly contexts = ['none', 'selection', 'nofile'] as const;

  execute(store: RootStore): void {
    store.ui.setCommandMenu({ isOpen: true });
  }
}

export class OpenSearchDialogCommand extends UiCommand {
  protected readonly contexts = ['none', 'selection', 'nofile'] as const;

  execute(store: RootStore): void {
    store.ui.setSearchDialog({ isOpen: true });
  }
}

/** The move menu's key opens it in move mode; its binding's contexts are the only check. */
export class OpenMoveMenuCommand extends UiCommand {
  protected readonly contexts = ANY_CONTEXT;

  execute(store: RootStore): void {
    store.ui.setMoveMenu({ isOpen: true });
  }
}

/** Clears the drag record. */
export class CancelDragCommand extends UiCommand {
  protected readonly contexts = ['drag', 'selection'] as const;

  execute(store: RootStore): void {
    store.ui.setDragging(null);
  }
}
