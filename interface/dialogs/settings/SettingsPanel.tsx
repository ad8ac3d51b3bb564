// A tab of settings rows. Each control writes its setting at once through the
// settings store; a value the store refuses leaves the setting as it was, and the
// control is drawn again from the stored value.
import { observer } from 'mobx-react-lite';
import { useState } from 'react';
import type { ConfigurationStore } from '../../core/configuration-store';
import { useRootStore } from '../../core/root-store-context';
import { SelectField } from '../../views/kit/SelectField';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { ToggleSwitch } from '../../views/kit/ToggleSwitch';
import { GENERAL_ROWS, INTERFACE_ROWS, type SelectRow, type SettingRow, type SwitchRow } from './settings-rows';
import { SETTINGS_TEXT } from './texts';

/** Writes the row's setting; false when the store refused the value. */
export function writeSetting(configuration: ConfigurationStore, row: SettingRow, value: unknown): boolean {
  try {
    if (row.control === 'switch') {
      if (row.write !== undefined) row.write(configuration, value as boolean);
      else configuration.set(row.key, value as boolean);
    } else {
      configuration.set(row.key, value as never);
    }
    return true;
  } catch (error) {
    console.warn(SETTINGS_TEXT.refused(row.key), error);
    return false;
  }
}

interface ControlProps<R> {
  row: R;
  configuration: ConfigurationStore;
  onChange: (value: unknown) => void;
}

const SwitchControl = observer(function SwitchControl({ row, configuration, onChange }: ControlProps<SwitchRow>) {
  return <ToggleSwitch checked={configuration.get(row.key) === true} onChange={onChange} aria-label={row.label} />;
});

const SelectControl = observer(function SelectControl({ row, configuration, onChange }: ControlProps<SelectRow>) {
  return (
    <SelectField<unknown> items={row.options} value={configuration.get(row.key)} onChange={onChange} aria-label={row.label} />
  );
});

function SettingControl({ row }: { row: SettingRow }) {
  const { configuration } = useRootStore();
  // A refused value remounts the control, so nothing of it outlives the refusal.
  const [revision, setRevision] = useState(0);
  const onChange = (value: unknown) => {
    if (!writeSetting(configuration, row, value)) setRevision((count) => count + 1);
  };
  return (
    <SettingsRow label={row.label} description={row.description} variant={row.control === 'switch' ? 'switch' : 'standard'}>
      {row.control === 'switch' ? (
        <SwitchControl key={revision} row={row} configuration={configuration} onChange={onChange} />
      ) : (
        <SelectControl key={revision} row={row} configuration={configuration} onChange={onChange} />
      )}
    </SettingsRow>
  );
}

function SettingsRows({ rows, name }: { rows: readonly SettingRow[]; name: string }) {
  return (
    <div className="settings-panel" data-panel={name}>
      {rows.map((row) => (
        <SettingControl key={row.key} row={row} />
      ))}
    </div>
  );
}

export function GeneralSettingsPanel() {
  return <SettingsRows rows={GENERAL_ROWS} name="general" />;
}

export function InterfaceSettingsPanel() {
  return <SettingsRows rows={INTERFACE_ROWS} name="interface" />;
}
