// The error record of the Bluetooth printer panel: a heading line and the
// lines a user copies for support.
import { errorMessage } from '../error-message';
import { BLUETOOTH_TEXTS } from './texts';

export interface BluetoothErrorInfo {
  message: string;
  details: string;
  timestamp: string;
}

/** The record of an operation that failed with error; extra lines end the details. */
export function bluetoothError(operation: string, error: unknown, extra?: string, now: Date = new Date()): BluetoothErrorInfo {
  const time = now.toISOString();
  const shown = typeof error === 'string' ? error : JSON.stringify(error, null, 2);
  const details = BLUETOOTH_TEXTS.errorDetails(operation, time, shown);
  return {
    message: `${operation}: ${errorMessage(error)}`,
    details: extra === undefined ? details : `${details}\n${extra}`,
    timestamp: time,
  };
}

/** The record of a scan that found no printer. */
export function noPrintersFound(now: Date = new Date()): BluetoothErrorInfo {
  const time = now.toISOString();
  return { message: BLUETOOTH_TEXTS.noneFound, details: BLUETOOTH_TEXTS.noneFoundDetails(time), timestamp: time };
}
