// The Bluetooth printer of the "bluetooth_printer" mode: scan, the printers
// found, connect, the state of the link and disconnect. The host does the
// radio work; the panel stores what it reports about the connected printer.
import { observer } from 'mobx-react-lite';
import { useEffect, useRef, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { isMacPlatform } from '../../input/platform';
import { writeClipboardText } from '../../views/clipboard/clipboard';
import { Button } from '../../views/kit/Button';
import { FontIcon } from '../../views/kit/FontIcon';
import { Separator } from '../../views/kit/Layout';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { AdvancedOptionsPanel } from '../settings/AdvancedOptionsPanel';
import { PRINT_TYPE_OPTIONS } from '../settings/options';
import { PrinterModelSelect } from '../settings/PrinterModelSelect';
import { PrintTypePanel } from '../settings/PrintTypePanel';
import { CheckedSettingRow, SelectSettingRow } from '../settings/SettingRows';
import { SETTINGS_TEXTS } from '../settings/texts';
import { bluetoothError, noPrintersFound, type BluetoothErrorInfo } from './bluetooth-error';
import { bluetoothHost, type BluetoothConnectionStatus, type BluetoothPrinterInfo } from './bluetooth-host';
import { BLUETOOTH_TEXTS as T } from './texts';
import { COPIED_MS } from './timings';
import './bluetooth-settings.css';

const BLUETOOTH = ['bluetooth'];

function signal(printer: BluetoothPrinterInfo): string {
  return printer.rssi === null || printer.rssi === 0 ? T.unknownSignal : `${printer.rssi}${T.dBm}`;
}

function ErrorBox({ error }: { error: BluetoothErrorInfo }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = () => {
    writeClipboardText(error.details).then(
      () => {
        setCopied(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), COPIED_MS);
      },
      (failure: unknown) => console.error(T.copyFailed, failure),
    );
  };
  return (
    <div className="bluetooth-error">
      <div className="bluetooth-error__heading">
        <FontIcon name="triangle-exclamation" />
        <span className="bluetooth-error__message">{error.message}</span>
        <Button size="compact" variant="ghost" icon={copied ? 'check' : 'copy'} onClick={copy}>
          {copied ? T.copied : T.copy}
        </Button>
      </div>
      <pre className="bluetooth-error__details mono">{error.details}</pre>
      <p className="bluetooth-error__note">{T.copyNote}</p>
    </div>
  );
}

export const BluetoothSettingsPanel = observer(function BluetoothSettingsPanel() {
  const { configuration } = useRootStore();
  const stored = configuration.get('printing').bluetooth;
  const [scanning, setScanning] = useState(false);
  const [found, setFound] = useState<BluetoothPrinterInfo[]>([]);
  const [status, setStatus] = useState<BluetoothConnectionStatus>();
  const [error, setError] = useState<BluetoothErrorInfo>();
  const [connecting, setConnecting] = useState(false);

  const refresh = async () => {
    try {
      setStatus(await bluetoothHost.status());
    } catch (failure) {
      console.error(T.statusFailed, failure);
    }
  };
  useEffect(() => {
    void refresh();
  }, []);

  const scan = async () => {
    setScanning(true);
    setError(undefined);
    setFound([]);
    try {
      const printers = await bluetoothHost.scan();
      setFound(printers);
      if (printers.length === 0) setError(noPrintersFound());
    } catch (failure) {
      setError(bluetoothError(T.scanFailed, failure));
      console.error(T.scanFailedConsole, failure);
    } finally {
      setScanning(false);
    }
  };

  const connect = async (printer: BluetoothPrinterInfo) => {
    setConnecting(true);
    setError(undefined);
    try {
      const linked = await bluetoothHost.connect(printer.id);
      configuration.updatePrintingBluetooth({
        deviceId: linked.id,
        deviceName: linked.name,
        language: linked.language,
        codepageMapping: linked.codepage_mapping,
      });
      await refresh();
      setFound([]);
    } catch (failure) {
      setError(bluetoothError(T.connectionFailed, failure, T.printerDetails(printer.name, printer.id, printer.language)));
      console.error(T.connectFailedConsole, failure);
    } finally {
      setConnecting(false);
    }
  };

  const disconnect = async () => {
    setError(undefined);
    try {
      await bluetoothHost.disconnect();
      configuration.updatePrintingBluetooth({ deviceId: '', deviceName: '' });
      await refresh();
    } catch (failure) {
      setError(bluetoothError(T.disconnectionFailed, failure));
      console.error(T.disconnectFailedConsole, failure);
    }
  };

  const write = (fields: Record<string, unknown>) => configuration.updatePrintingBluetooth(fields);
  const linked = status?.is_connected ? status.connected_device : null;
  const lastName = stored?.deviceName ?? '';

  return (
    <div className="print-settings__panel" data-panel="bluetooth">
      {isMacPlatform() && (
        <div className="bluetooth-info">
          <FontIcon name="circle-info" /> {T.macInfo[0]} <span className="mono">{T.macInfo[1]}</span> {T.macInfo[2]}
        </div>
      )}
      <SettingsRow label={T.printer} description={T.printerDescription}>
        <div className="bluetooth-printer">
          {linked ? (
            <div className="bluetooth-link bluetooth-link--connected">
              <FontIcon name="bluetooth" style="brand" />
              <span className="bluetooth-link__text">
                {T.connectedTo}
                {linked.name}
              </span>
              <Button variant="danger" onClick={() => void disconnect()}>
                {T.disconnect}
              </Button>
            </div>
          ) : lastName !== '' ? (
            <div className="bluetooth-link bluetooth-link--last">
              <FontIcon name="bluetooth" style="brand" />
              <span className="bluetooth-link__text">{T.lastConnected(lastName)}</span>
            </div>
          ) : (
            <div className="bluetooth-link bluetooth-link--none">
              <FontIcon name="bluetooth" style="brand" />
              <span className="bluetooth-link__text">{T.noPrinter}</span>
            </div>
          )}
          <Button
            variant="secondary"
            className="bluetooth-scan"
            icon={scanning ? undefined : 'magnifying-glass'}
            disabled={scanning || connecting}
            onClick={() => void scan()}
          >
            {scanning ? (
              <>
                <FontIcon name="spinner" className="fa-spin" /> {T.scanning}
              </>
            ) : (
              T.scan
            )}
          </Button>
          {error && <ErrorBox error={error} />}
          {found.length > 0 && (
            <div className="bluetooth-found">
              <div>{T.found(found.length)}</div>
              {found.map((printer) => (
                <div key={printer.id} className="bluetooth-found__printer" data-device={printer.id}>
                  <FontIcon name="print" />
                  <div className="bluetooth-found__text">
                    <div className="bluetooth-found__name">{printer.name}</div>
                    <div className="bluetooth-found__meta">{`${printer.language} • ${signal(printer)}`}</div>
                  </div>
                  <Button size="compact" variant="primary" disabled={connecting} onClick={() => void connect(printer)}>
                    {connecting ? T.connecting : T.connect}
                  </Button>
                </div>
              ))}
            </div>
          )}
        </div>
      </SettingsRow>
      <CheckedSettingRow
        label={SETTINGS_TEXTS.printerModel}
        description={SETTINGS_TEXTS.printerModelDescription}
        path={BLUETOOTH}
        field="model"
        write={write}
      >
        {(change) => <PrinterModelSelect value={stored?.model} onChange={change} aria-label={SETTINGS_TEXTS.printerModel} />}
      </CheckedSettingRow>
      <SelectSettingRow<string>
        label={SETTINGS_TEXTS.printType}
        description={SETTINGS_TEXTS.printTypeDescription}
        path={BLUETOOTH}
        field="printType"
        value={stored?.printType ?? ''}
        options={PRINT_TYPE_OPTIONS}
        write={write}
      />
      <Separator />
      <PrintTypePanel key={stored?.printType} mode="bluetooth" />
      <Separator />
      <AdvancedOptionsPanel mode="bluetooth" />
    </div>
  );
});
