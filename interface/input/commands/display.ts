// Display toggles: each flips one boolean setting, which is stored at once.
import type { RootStore } from '../../core/root-store';
import type { BooleanSettingKey } from '../../core/settings-schema';
import { ANY_CONTEXT, UiCommand } from './contextCommand';

abstract class ToggleSettingCommand extends UiCommand {
  protected readonly contexts = ANY_CONTEXT;
  protected abstract readonly setting: BooleanSettingKey;

  execute(store: RootStore): void {
    const configuration = store.configuration;
    configuration.set(this.setting, !configuration.get(this.setting));
  }
}

export class ToggleColumnHeadersCommand extends ToggleSettingCommand {
  protected readonly setting = 'hideColumnHeaders';
}

export class ToggleConnectorsCommand extends ToggleSettingCommand {
  protected readonly setting = 'hideConnectors';
}

/** The footer is the floating action menu. */
export class ToggleFooterCommand extends ToggleSettingCommand {
  protected readonly setting = 'hideFloatingActionMenu';
}

export class ToggleHelpCommand extends ToggleSettingCommand {
  protected readonly setting = 'showHelp';
}
