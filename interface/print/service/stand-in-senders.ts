// Stand-ins for the senders whose interface side is not built yet: each calls
// its host command, so the host's own answer is what the print shows, and
// never reports a print as done.
import { invoke } from '../../core/host';
import { withSenderPrefix } from './print-error';
import type { SenderConfigs, SenderName } from './sender-configs';
import type { PrintSender } from './senders';
import { FLOW_TEXTS } from './texts';

interface StandIn<K extends SenderName> {
  consoleText: string;
  prefix: string;
  /** The host command and its arguments. */
  command: [name: string, args: (config: SenderConfigs[K]) => Record<string, unknown>];
}

type StandInName = Exclude<SenderName, 'PdfExportService' | 'MqttPrintService' | 'BluetoothDirectPrinter' | 'BluetoothImagePrinter'>;
type StandIns = { [K in StandInName]: StandIn<K> };

const NO_BYTES: number[] = [];

const STAND_INS: StandIns = {
  ReceiptDirectPrinter: {
    consoleText: 'Failed to print directly to receipt printer:',
    prefix: 'Direct printing failed: ',
    command: ['print', (c) => ({ printer: c.printerId, data: NO_BYTES })],
  },
  ReceiptImagePrinter: {
    consoleText: 'Failed to print images to receipt printer:',
    prefix: 'Image printing failed: ',
    command: ['print', (c) => ({ printer: c.printerId, data: NO_BYTES })],
  },
  LpImagePrinter: {
    consoleText: 'Failed to print images via lp:',
    prefix: 'LP image printing failed: ',
    command: ['print_image_to_printer', (c) => ({ printerName: c.printerId, pngData: NO_BYTES, widthMm: Math.ceil(c.imageConfig.widthMm), heightMm: 1 })],
  },
};

/** The stand-in sender of a name. */
export function standInSender<K extends StandInName>(name: K): (config: SenderConfigs[K]) => PrintSender {
  const standIn = STAND_INS[name] as StandIn<K>;
  return (config) => ({
    print: () =>
      withSenderPrefix(standIn.consoleText, standIn.prefix, async () => {
        await invoke(standIn.command[0], standIn.command[1](config));
        throw FLOW_TEXTS.senderNotBuilt(name);
      }),
  });
}
