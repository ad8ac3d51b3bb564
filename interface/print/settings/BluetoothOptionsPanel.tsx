// The printing options of the Bluetooth mode: model and print type.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { PrinterOptionRows } from './PrinterOptionRows';

export const BluetoothOptionsPanel = observer(function BluetoothOptionsPanel() {
  const { configuration } = useRootStore();
  const bluetooth = configuration.get('printing').bluetooth;
  return (
    <div className="print-settings__panel" data-panel="bluetooth-options">
      <PrinterOptionRows
        mode="bluetooth"
        model={bluetooth?.model}
        printType={bluetooth?.printType}
        write={(fields) => configuration.updatePrintingBluetooth(fields)}
      />
    </div>
  );
});
