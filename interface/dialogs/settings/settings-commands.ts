// Opening the settings dialog, on the tab that was active last.
import { Command } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';

const SETTINGS_CONTEXTS: readonly Context[] = ['none', 'selection', 'dialog-contextmenu'];

export class OpenSettingsDialogCommand extends Command {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return SETTINGS_CONTEXTS.includes(store.ui.context);
  }

  execute(store: RootStore): void {
    store.ui.setSettingsDialog({ isOpen: true });
  }
}
