// The panel of the system receipt printer: its model, the print type and the
// encoder's advanced options.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { AdvancedOptionsPanel } from './AdvancedOptionsPanel';
import { PrinterOptionRows } from './PrinterOptionRows';

export const ReceiptSettingsPanel = observer(function ReceiptSettingsPanel() {
  const { configuration } = useRootStore();
  const receipt = configuration.get('printing').receipt;
  return (
    <div className="print-settings__panel" data-panel="receipt">
      {/* The system printer's row goes first. */}
      <PrinterOptionRows
        mode="receipt"
        model={receipt?.model}
        printType={receipt?.printType}
        write={(fields) => configuration.updatePrintingReceipt(fields)}
      />
      <AdvancedOptionsPanel mode="receipt" />
    </div>
  );
});
