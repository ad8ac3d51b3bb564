// The printers of the system to pick the receipt printer from. Until the list
// has come, or when it cannot be had, there is nothing to pick; the stored name
// is shown all the same.
import { SelectField } from '../../views/kit/SelectField';
import { usePrinterNames } from './printer-names';
import { PANEL_TEXTS } from './texts';

export interface SystemPrinterSelectProps {
  value: string | undefined;
  onChange: (name: string) => void;
  'aria-label'?: string;
}

export function SystemPrinterSelect({ value, onChange, 'aria-label': ariaLabel }: SystemPrinterSelectProps) {
  const printers = usePrinterNames(PANEL_TEXTS.fetchFailed);
  const names = printers.state === 'ready' ? printers.names : [];
  return (
    <SelectField<string>
      items={names.map((name) => ({ label: name, value: name }))}
      value={value ?? ''}
      onChange={onChange}
      aria-label={ariaLabel}
    />
  );
}
