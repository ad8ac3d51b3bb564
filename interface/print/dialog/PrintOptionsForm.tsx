// The print options: scope, strategy and the three switches, each written to the settings at once.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import type { SettingKey } from '../../core/settings-schema';
import { SelectField } from '../../views/kit/SelectField';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { ToggleSwitch } from '../../views/kit/ToggleSwitch';
import { PRINT_OPTIONS, type PrintOption } from '../items/print-options';
import { changePrintScope } from '../service/open-print-dialog';
import { PRINT_SCOPES } from './print-scopes';
import { DIALOG_TEXTS } from './texts';

type Switch = 'printBreadcrumb' | 'printFinishedTasks' | 'printMarkAsFinished';

const SWITCHES: readonly [Switch, string, string][] = [
  ['printBreadcrumb', DIALOG_TEXTS.printBreadcrumb, DIALOG_TEXTS.printBreadcrumbDescription],
  ['printFinishedTasks', DIALOG_TEXTS.printFinishedTasks, DIALOG_TEXTS.printFinishedTasksDescription],
  ['printMarkAsFinished', DIALOG_TEXTS.markAsFinished, DIALOG_TEXTS.markAsFinishedDescription],
];

export const PrintOptionsForm = observer(function PrintOptionsForm() {
  const store = useRootStore();
  const { configuration, ui } = store;
  const set = <K extends SettingKey>(key: K, value: (typeof configuration.config)[K]) => configuration.set(key, value);
  return (
    <div className="configuration-container">
      <SettingsRow label={DIALOG_TEXTS.whatToPrint} description={DIALOG_TEXTS.whatToPrintDescription}>
        <SelectField
          aria-label={DIALOG_TEXTS.whatToPrint}
          items={PRINT_SCOPES}
          value={ui.printDialog.printScope ?? 'column'}
          onChange={(scope) => changePrintScope(store, scope)}
        />
      </SettingsRow>
      <SettingsRow label={DIALOG_TEXTS.printOptions} description={DIALOG_TEXTS.printOptionsDescription}>
        <SelectField<PrintOption>
          aria-label={DIALOG_TEXTS.printOptions}
          items={PRINT_OPTIONS}
          value={configuration.get('printOption')}
          onChange={(option) => set('printOption', option)}
        />
      </SettingsRow>
      {SWITCHES.map(([key, label, description]) => (
        <SettingsRow key={key} variant="switch" label={label} description={description}>
          <ToggleSwitch aria-label={label} checked={configuration.get(key)} onChange={(on) => set(key, on)} />
        </SettingsRow>
      ))}
    </div>
  );
});
