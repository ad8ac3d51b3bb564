// The printer model, picked from the models grouped by brand.
import { SelectField, type SelectGroup } from '../../views/kit/SelectField';
import { printerModelGroups } from '../receipt';

export const PRINTER_MODEL_GROUPS: readonly SelectGroup<string>[] = printerModelGroups().map(({ brand, models }) => ({
  label: brand,
  items: models.map(({ label, value }) => ({ label, value })),
}));

export interface PrinterModelSelectProps {
  value: string | undefined;
  onChange: (model: string) => void;
  'aria-label'?: string;
}

export function PrinterModelSelect({ value, onChange, 'aria-label': ariaLabel }: PrinterModelSelectProps) {
  return <SelectField<string> groups={PRINTER_MODEL_GROUPS} value={value ?? ''} onChange={onChange} aria-label={ariaLabel} />;
}
