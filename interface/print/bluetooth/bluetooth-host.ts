// The host's Bluetooth printer commands, and the records they answer with.
import { invoke } from '../../core/host';

export interface BluetoothPrinterInfo {
  id: string;
  name: string;
  language: string;
  codepage_mapping: string;
  rssi: number | null;
}

export interface BluetoothConnectionStatus {
  is_connected: boolean;
  connected_device: BluetoothPrinterInfo | null;
  is_scanning: boolean;
}

export const bluetoothHost = {
  status: () => invoke<BluetoothConnectionStatus>('get_bluetooth_connection_status'),
  scan: () => invoke<BluetoothPrinterInfo[]>('scan_bluetooth_printers'),
  connect: (deviceId: string) => invoke<BluetoothPrinterInfo>('connect_bluetooth_printer', { deviceId }),
  disconnect: () => invoke<null>('disconnect_bluetooth_printer'),
  /** Writes a whole job to the connected printer; the host cuts it into the profile's pieces. */
  print: (data: Uint8Array) => invoke<null>('print_bluetooth', { data: Array.from(data) }),
};
