// Settings rows whose every change is checked against the schema first. A
// refused value is not written: the row says why, and once the control is left
// it is built again from the stored value.
import { useState, type FocusEvent, type ReactNode } from 'react';
import { NumberField } from '../../views/kit/NumberField';
import { SelectField, type SelectGroup } from '../../views/kit/SelectField';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { ToggleSwitch } from '../../views/kit/ToggleSwitch';
import { ErrorText } from '../../views/kit/Typography';
import { schemaRange, useCheckedWrite } from './checked-write';
import type { SettingRowDefinition } from './rows';

type Fields = Record<string, unknown>;

export interface CheckedRowProps {
  label: string;
  description?: string;
  /** The block below `printing` that the field belongs to. */
  path: readonly string[];
  field: string;
  write: (fields: Fields) => void;
  variant?: 'standard' | 'switch';
  /** The control, given the checked change of the field. */
  children: (change: (value: unknown) => boolean) => ReactNode;
}

export function CheckedSettingRow({ label, description, path, field, write, variant, children }: CheckedRowProps) {
  const { refusal, change } = useCheckedWrite(path, write);
  const [revision, setRevision] = useState(0);
  const leave = (event: FocusEvent<HTMLDivElement>) => {
    if (refusal !== undefined && !event.currentTarget.contains(event.relatedTarget as Node | null)) {
      setRevision((count) => count + 1);
    }
  };
  return (
    <SettingsRow label={label} description={description} variant={variant}>
      <div key={revision} className="print-settings__control" data-setting={[...path, field].join('.')} onBlur={leave}>
        {children((value) => change({ [field]: value }))}
      </div>
      {refusal !== undefined && <ErrorText>{refusal}</ErrorText>}
    </SettingsRow>
  );
}

type RowProps = Omit<CheckedRowProps, 'children' | 'variant'>;

export function NumberSettingRow({ value, step, ...row }: RowProps & { value: number | undefined; step?: number }) {
  const { min, max } = schemaRange(row.path, row.field);
  return (
    <CheckedSettingRow {...row}>
      {(change) => (
        <NumberField value={value} min={min} max={max} step={step} title={row.label} allowOutOfRange onChange={change} />
      )}
    </CheckedSettingRow>
  );
}

export function SelectSettingRow<V>({
  value,
  options,
  groups,
  ...row
}: RowProps & { value: V; options?: readonly { label: string; value: V }[]; groups?: readonly SelectGroup<V>[] }) {
  return (
    <CheckedSettingRow {...row}>
      {(change) => <SelectField<V> items={options} groups={groups} value={value} onChange={change} aria-label={row.label} />}
    </CheckedSettingRow>
  );
}

export function SwitchSettingRow({ checked, ...row }: RowProps & { checked: boolean }) {
  return (
    <CheckedSettingRow {...row} variant="switch">
      {(change) => <ToggleSwitch checked={checked} onChange={change} aria-label={row.label} />}
    </CheckedSettingRow>
  );
}

/** Rows of a table over one record: each shows its field, or the row's fallback when none is stored. */
export function TableSettingRows({ rows, values, ...block }: Omit<RowProps, 'label' | 'description' | 'field'> & {
  rows: readonly SettingRowDefinition[];
  values: object | undefined;
}) {
  return rows.map((definition) => {
    const value = (values as Readonly<Record<string, unknown>> | undefined)?.[definition.field] ?? definition.fallback;
    const row = { ...block, field: definition.field, label: definition.label, description: definition.description };
    return definition.control === 'number' ? (
      <NumberSettingRow key={definition.field} {...row} value={value as number | undefined} step={definition.step} />
    ) : (
      <SelectSettingRow key={definition.field} {...row} value={value} options={definition.options} />
    );
  });
}
