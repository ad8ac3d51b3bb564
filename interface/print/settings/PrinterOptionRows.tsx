// The printer model and print type rows that the receipt and Bluetooth modes share.
import type { CommandBlock } from './encoder-check';
import { PRINT_TYPE_OPTIONS } from './options';
import { PrinterModelSelect } from './PrinterModelSelect';
import { CheckedSettingRow, SelectSettingRow } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';

export interface PrinterOptionRowsProps {
  mode: CommandBlock;
  model: string | undefined;
  printType: string | undefined;
  write: (fields: Record<string, unknown>) => void;
}

export function PrinterOptionRows({ mode, model, printType, write }: PrinterOptionRowsProps) {
  return (
    <>
      <CheckedSettingRow
        label={SETTINGS_TEXTS.printerModel}
        description={SETTINGS_TEXTS.printerModelDescription}
        path={[mode]}
        field="model"
        write={write}
      >
        {(change) => <PrinterModelSelect value={model} onChange={change} aria-label={SETTINGS_TEXTS.printerModel} />}
      </CheckedSettingRow>
      <SelectSettingRow
        label={SETTINGS_TEXTS.printType}
        description={SETTINGS_TEXTS.printTypeDescription}
        path={[mode]}
        field="printType"
        value={printType}
        options={PRINT_TYPE_OPTIONS}
        write={write}
      />
    </>
  );
}
