// Which class prints for each sender name. A transport replaces its stand-in
// here with its own class; the print service reads this table and nothing else.
import { BluetoothDirectPrinter, BluetoothImagePrinter } from '../bluetooth/bluetooth-senders';
import type { PrintItem } from '../items/print-item';
import { MqttPrintService } from '../mqtt/mqtt-print-service';
import { PdfExportService } from '../pdf/pdf-export-service';
import type { SenderConfigs, SenderName } from './sender-configs';
import { standInSender } from './stand-in-senders';

/** Prints one job: the whole ticket list, in order; fails with its prefixed message. */
export interface PrintSender {
  print(items: readonly PrintItem[]): Promise<void>;
}

export type SenderFactories = { [K in SenderName]: (config: SenderConfigs[K]) => PrintSender };

export const SENDERS: SenderFactories = {
  ReceiptDirectPrinter: standInSender('ReceiptDirectPrinter'),
  ReceiptImagePrinter: standInSender('ReceiptImagePrinter'),
  LpImagePrinter: standInSender('LpImagePrinter'),
  BluetoothDirectPrinter: (config) => new BluetoothDirectPrinter(config),
  BluetoothImagePrinter: (config) => new BluetoothImagePrinter(config),
  MqttPrintService: (config) => new MqttPrintService(config),
  PdfExportService: (config) => new PdfExportService(config),
};
