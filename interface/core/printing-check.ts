// What each printing mode needs before a print, as a table: the fields checked
// in order and the message of the first one missing.
import type { PrintingMode } from './settings-schema';
import { TEXT } from './texts';

type Check = readonly [block: string, field: string, message: string];

const REQUIRED: Readonly<Record<PrintingMode, readonly Check[]>> = {
  receipt_printer: [
    ['receipt', 'printerId', TEXT.noReceiptPrinter],
    ['receipt', 'model', TEXT.noReceiptModel],
  ],
  mqtt: [
    ['mqtt', 'brokerUrl', TEXT.noMqttBroker],
    ['mqtt', 'topic', TEXT.noMqttTopic],
  ],
  files: [['files', 'outputDirectory', TEXT.noOutputDirectory]],
  lp_printer: [['lp', 'printerId', TEXT.noCupsPrinter]],
  bluetooth_printer: [['bluetooth', 'deviceId', TEXT.noBluetoothPrinter]],
};

/** Absent, empty, or only white space. */
function isMissing(value: unknown): boolean {
  return value === undefined || value === null || String(value).trim() === '';
}

/** The message of the first missing field of the mode, or undefined when a print has what it needs. */
export function printingSettingsMessage(printing: { mode?: unknown } & Record<string, unknown>): string | undefined {
  const mode = printing.mode;
  if (typeof mode !== 'string' || !Object.hasOwn(REQUIRED, mode)) return TEXT.invalidPrintingMode;
  for (const [block, field, message] of REQUIRED[mode as PrintingMode]) {
    const record = printing[block] as Record<string, unknown> | undefined;
    if (isMissing(record?.[field])) return message;
  }
  return undefined;
}
