// The panel of the system receipt printer: which printer, its model and the
// print type, then the encoder's expert options.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import type { PrintingSettings } from '../../core/settings-schema';
import { AdvancedOptionsPanel } from '../settings/AdvancedOptionsPanel';
import { PRINT_TYPE_OPTIONS } from '../settings/options';
import { PrinterModelSelect } from '../settings/PrinterModelSelect';
import { CheckedSettingRow, SelectSettingRow } from '../settings/SettingRows';
import { SETTINGS_TEXTS } from '../settings/texts';
import { SystemPrinterSelect } from './SystemPrinterSelect';
import { PANEL_TEXTS } from './texts';

const RECEIPT = ['receipt'];

export const ReceiptSettingsPanel = observer(function ReceiptSettingsPanel() {
  const { configuration } = useRootStore();
  const receipt = configuration.get('printing').receipt as Partial<PrintingSettings['receipt']> | undefined;
  const write = (fields: Record<string, unknown>) => configuration.updatePrintingReceipt(fields);
  return (
    <div className="print-settings__panel" data-panel="receipt-printer">
      <CheckedSettingRow
        label={PANEL_TEXTS.printer}
        description={PANEL_TEXTS.receiptPrinterDescription}
        path={RECEIPT}
        field="printerId"
        write={write}
      >
        {(change) => <SystemPrinterSelect value={receipt?.printerId} onChange={change} aria-label={PANEL_TEXTS.printer} />}
      </CheckedSettingRow>
      <CheckedSettingRow
        label={SETTINGS_TEXTS.printerModel}
        description={SETTINGS_TEXTS.printerModelDescription}
        path={RECEIPT}
        field="model"
        write={write}
      >
        {(change) => <PrinterModelSelect value={receipt?.model} onChange={change} aria-label={SETTINGS_TEXTS.printerModel} />}
      </CheckedSettingRow>
      <SelectSettingRow<string>
        label={SETTINGS_TEXTS.printType}
        description={SETTINGS_TEXTS.printTypeDescription}
        path={RECEIPT}
        field="printType"
        value={receipt?.printType ?? ''}
        options={PRINT_TYPE_OPTIONS}
        write={write}
      />
      <AdvancedOptionsPanel mode="receipt" />
    </div>
  );
});
