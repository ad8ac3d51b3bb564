// Which class prints for each sender name; the print service reads this table
// and nothing else.
import { BluetoothDirectPrinter, BluetoothImagePrinter } from '../bluetooth/bluetooth-senders';
import type { PrintItem } from '../items/print-item';
import { MqttPrintService } from '../mqtt/mqtt-print-service';
import { PdfExportService } from '../pdf/pdf-export-service';
import { LpImagePrinter } from '../system-printers/lp-image-printer';
import { ReceiptDirectPrinter, ReceiptImagePrinter } from '../system-printers/receipt-printers';
import type { SenderConfigs, SenderName } from './sender-configs';

/** Prints one job: the whole ticket list, in order; fails with its prefixed message. */
export interface PrintSender {
  print(items: readonly PrintItem[]): Promise<void>;
}

export type SenderFactories = { [K in SenderName]: (config: SenderConfigs[K]) => PrintSender };

export const SENDERS: SenderFactories = {
  ReceiptDirectPrinter: (config) => new ReceiptDirectPrinter(config),
  ReceiptImagePrinter: (config) => new ReceiptImagePrinter(config),
  LpImagePrinter: (config) => new LpImagePrinter(config),
  BluetoothDirectPrinter: (config) => new BluetoothDirectPrinter(config),
  BluetoothImagePrinter: (config) => new BluetoothImagePrinter(config),
  MqttPrintService: (config) => new MqttPrintService(config),
  PdfExportService: (config) => new PdfExportService(config),
};
