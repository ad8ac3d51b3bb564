// A manual update check from the application menu or the command menu, through the check the
// application shell publishes while it is mounted.

import { AsyncCommand } from '../../core/command';
import { UPDATE_TEXTS } from './texts';

declare global {
  interface Window {
    __checkForUpdates?: (manual?: boolean) => Promise<void>;
  }
}

export class CheckForUpdatesCommand extends AsyncCommand {
  override inTransaction = false;
  override commitsPendingEdits = false;

  canExecute(): boolean {
    return true;
  }

  async execute(): Promise<void> {
    console.log(UPDATE_TEXTS.manualCheck);
    const check = window.__checkForUpdates;
    if (check === undefined) {
      console.warn(UPDATE_TEXTS.notInitialized);
      return;
    }
    await check(true);
  }
}
