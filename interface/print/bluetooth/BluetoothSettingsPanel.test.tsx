import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { RootStoreProvider } from '../../core/root-store-context';
import { repairSettings } from '../../core/settings-repair';
import { fakeHost } from '../../core/testing/fake-host';
import { storeWith } from '../../core/testing/fixtures';
import type { BluetoothConnectionStatus, BluetoothPrinterInfo } from './bluetooth-host';
import { BluetoothSettingsPanel } from './BluetoothSettingsPanel';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const TM: BluetoothPrinterInfo = { id: 'AA:BB:CC:DD:EE:01', name: 'TM-P20II', language: 'esc-pos', codepage_mapping: 'epson', rssi: -67 };
const MPT: BluetoothPrinterInfo = { id: 'AA:BB:CC:DD:EE:02', name: 'MPT-II', language: 'esc-pos', codepage_mapping: 'mpt', rssi: null };
const DOWN: BluetoothConnectionStatus = { is_connected: false, connected_device: null, is_scanning: false };

/** The host's Bluetooth as the fake host answers it: the printers in range and the link. */
let host: { inRange: BluetoothPrinterInfo[]; linked: BluetoothPrinterInfo | null; refuse?: string; calls: string[] };
let clipboard: string[];
let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  host = { inRange: [], linked: null, calls: [] };
  clipboard = [];
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    get_bluetooth_connection_status: () => (host.linked ? { is_connected: true, connected_device: host.linked, is_scanning: false } : DOWN),
    scan_bluetooth_printers: () => host.inRange,
    connect_bluetooth_printer: (args) => {
      if (host.refuse) throw host.refuse;
      host.linked = host.inRange.find((printer) => printer.id === args.deviceId)!;
      return host.linked;
    },
    disconnect_bluetooth_printer: () => {
      if (host.refuse) throw host.refuse;
      host.linked = null;
      return null;
    },
    'plugin:clipboard-manager|write_text': (args) => clipboard.push(args.text as string),
  };
  for (const [cmd, answer] of Object.entries(answers)) {
    fakeHost.overrides.set(cmd, (args) => {
      host.calls.push(cmd);
      return answer(args);
    });
  }
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function mount(bluetooth: Record<string, unknown> = {}): Promise<RootStore> {
  fakeHost.settings.set('printing', { value: repairSettings({ printing: { mode: 'bluetooth_printer', bluetooth } }).printing });
  const store = storeWith([]);
  await store.configuration.fetchConfig();
  await act(async () => {
    render(
      <RootStoreProvider store={store}>
        <BluetoothSettingsPanel />
      </RootStoreProvider>,
    );
  });
  return store;
}

const click = (name: string | RegExp) => act(async () => fireEvent.click(screen.getByRole('button', { name })));
const linkText = () => document.querySelector('.bluetooth-link')?.textContent;
const linkKind = () => document.querySelector('.bluetooth-link')?.className.replace('bluetooth-link bluetooth-link--', '');
const errorMessage = () => document.querySelector('.bluetooth-error__message')?.textContent;
const errorDetails = () => document.querySelector('.bluetooth-error__details')?.textContent ?? '';
const foundLines = () => [...document.querySelectorAll('.bluetooth-found__printer')].map((row) => row.textContent);
const bluetoothSettings = (store: RootStore) => store.configuration.get('printing').bluetooth;

describe('BluetoothSettingsPanel', () => {
  it('shows an empty scan as an error whose details the user can copy', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await mount();
    expect(linkText()).toBe('No printer connected');
    await click('Scan for printers');
    expect(errorMessage()).toBe('No Bluetooth printers found. Make sure your printer is turned on and in pairing mode.');
    expect(foundLines()).toEqual([]);
    await click('Copy');
    expect(clipboard[0]).toMatch(
      /^\[Bluetooth Scan\]\nTime: \d{4}-\d\d-\d\dT[\d:.]+Z\nResult: No printers found\nTip: Ensure the printer is powered on and in discoverable mode\.$/,
    );
    expect(screen.getByRole('button', { name: 'Copied!' })).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(2000));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    vi.useRealTimers();
  });

  it('lists the printers found with their signal, keeps them after a refused connect, and connects one', async () => {
    const store = await mount({ model: 'epson-tm-p20ii' });
    host.inRange = [TM, MPT];
    await click('Scan for printers');
    expect(document.querySelector('.bluetooth-found')?.firstChild?.textContent).toBe('Found 2 printer(s):');
    expect(foundLines()).toEqual(['TM-P20IIesc-pos • -67 dBmConnect', 'MPT-IIesc-pos • Unknown signalConnect']);

    host.refuse = 'No compatible profile found for this device';
    await act(async () => fireEvent.click(screen.getAllByRole('button', { name: 'Connect' })[1]));
    expect(errorMessage()).toBe('Connection failed: No compatible profile found for this device');
    expect(errorDetails()).toMatch(/^\[Bluetooth Error\]\nOperation: Connection failed\nTime: .+Z\nError: No compatible profile found for this device\n/);
    expect(errorDetails().endsWith('\nPrinter Name: MPT-II\nPrinter ID: AA:BB:CC:DD:EE:02\nLanguage: esc-pos')).toBe(true);
    expect(foundLines()).toHaveLength(2);
    expect(consoleError).toHaveBeenCalledWith('Bluetooth connection failed:', host.refuse);

    host.refuse = undefined;
    await act(async () => fireEvent.click(screen.getAllByRole('button', { name: 'Connect' })[0]));
    expect(linkText()).toBe('Connected to TM-P20IIDisconnect');
    expect(errorMessage()).toBeUndefined();
    expect(foundLines()).toEqual([]);
    expect(bluetoothSettings(store)).toMatchObject({ deviceId: TM.id, deviceName: 'TM-P20II', language: 'esc-pos', codepageMapping: 'epson' });

    await click('Disconnect');
    expect(linkKind()).toBe('none');
    expect(bluetoothSettings(store)).toMatchObject({ deviceId: '', deviceName: '', language: 'esc-pos', codepageMapping: 'epson', model: 'epson-tm-p20ii' });
  });

  it('shows the last printer as disconnected when the host has no link to it', async () => {
    await mount({ deviceId: TM.id, deviceName: 'TM-P20II' });
    expect(linkKind()).toBe('last');
    expect(linkText()).toBe('Last connected: TM-P20II (disconnected)');
  });

  it('keeps the stored printer when the disconnect fails', async () => {
    host.linked = TM;
    const store = await mount({ deviceId: TM.id, deviceName: 'TM-P20II' });
    host.refuse = 'Failed to disconnect: GDBus.Error:org.bluez.Error.Failed: busy';
    await click('Disconnect');
    expect(errorMessage()).toBe(`Disconnection failed: ${host.refuse}`);
    expect(bluetoothSettings(store)).toMatchObject({ deviceId: TM.id, deviceName: 'TM-P20II' });
    expect(linkKind()).toBe('connected');
  });

  it('writes an error object as JSON and a status failure only to the console', async () => {
    fakeHost.overrides.set('get_bluetooth_connection_status', () => {
      throw 'no bus';
    });
    fakeHost.overrides.set('scan_bluetooth_printers', () => {
      throw { code: 7 };
    });
    await mount();
    expect(consoleError).toHaveBeenCalledWith('Failed to get Bluetooth connection status:', 'no bus');
    expect(linkKind()).toBe('none');
    await click('Scan for printers');
    expect(errorMessage()).toBe('Scan failed: Unknown error');
    expect(errorDetails().endsWith('Error: {\n  "code": 7\n}')).toBe(true);
    expect(document.querySelector('.bluetooth-info')).toBeNull();
  });
});
