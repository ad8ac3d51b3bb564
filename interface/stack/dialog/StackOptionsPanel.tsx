// Mode, scope, gathering and the two switches of the stack dialog.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { SelectField } from '../../views/kit/SelectField';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { ToggleSwitch } from '../../views/kit/ToggleSwitch';
import { changeStackScope } from '../commands/open-stack-dialog';
import { stackOf } from '../store/stack-of';
import { STACK_TEXTS as T } from '../texts';
import { MODE_ITEMS, OPTION_ITEMS, SCOPE_ITEMS } from './choices';

export const StackOptionsPanel = observer(function StackOptionsPanel() {
  const store = useRootStore();
  const stack = stackOf(store);
  const configuration = stack.configuration;
  return (
    <div className="stack-options">
      <SettingsRow label={T.mode} description={T.modeDescription}>
        <SelectField aria-label={T.mode} items={MODE_ITEMS} value={configuration.mode} onChange={(mode) => stack.setMode(mode)} />
      </SettingsRow>
      <SettingsRow label={T.whatToExecute} description={T.whatToExecuteDescription}>
        <SelectField
          aria-label={T.whatToExecute}
          items={SCOPE_ITEMS}
          value={store.ui.stackDialog.stackScope ?? 'column'}
          onChange={(scope) => changeStackScope(store, scope)}
        />
      </SettingsRow>
      <SettingsRow label={T.stackOptions} description={T.stackOptionsDescription}>
        <SelectField
          aria-label={T.stackOptions}
          items={OPTION_ITEMS}
          value={configuration.stackOption}
          onChange={(stackOption) => stack.updateConfiguration({ stackOption })}
        />
      </SettingsRow>
      <SettingsRow variant="switch" label={T.addFinished} description={T.addFinishedDescription}>
        <ToggleSwitch
          aria-label={T.addFinished}
          checked={configuration.includeFinishedTasks}
          onChange={(includeFinishedTasks) => stack.updateConfiguration({ includeFinishedTasks })}
        />
      </SettingsRow>
      <SettingsRow variant="switch" label={T.dontSync} description={T.dontSyncDescription}>
        <ToggleSwitch
          aria-label={T.dontSync}
          checked={!configuration.syncFinishedStatus}
          onChange={(on) => stack.updateConfiguration({ syncFinishedStatus: !on })}
        />
      </SettingsRow>
    </div>
  );
});
