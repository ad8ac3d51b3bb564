// The receipt printer of the system: all tickets as one stream of printer
// commands (text, or one bit image per ticket), sent as one job.
import type { PrintItem } from '../items/print-item';
import { encodeDirectTickets, encodeImageTickets, receiptEncoderOptions } from '../receipt';
import { canvasSurfaces, type SurfaceFactory } from '../render/surface';
import { SingleImageService } from '../render/single-image-service';
import { withSenderPrefix } from '../service/print-error';
import type { ReceiptDirectPrinterConfig, ReceiptImagePrinterConfig } from '../service/sender-configs';
import type { PrintSender } from '../service/senders';
import { printBytes } from './printer-commands';
import { checkPrintingSettings } from './setting-check';
import { RECEIPT_DIRECT, RECEIPT_IMAGE } from './texts';

export class ReceiptDirectPrinter implements PrintSender {
  constructor(readonly config: ReceiptDirectPrinterConfig) {}

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(RECEIPT_DIRECT.consoleText, RECEIPT_DIRECT.prefix, async () => {
      const { printerId, model, fontSizes, advanced } = this.config;
      checkPrintingSettings(['receipt', 'direct', 'fonts'], fontSizes);
      checkPrintingSettings(['receipt', 'advanced'], advanced);
      await printBytes(printerId, encodeDirectTickets(items, receiptEncoderOptions(model, advanced), fontSizes));
    });
  }
}

export class ReceiptImagePrinter implements PrintSender {
  constructor(
    readonly config: ReceiptImagePrinterConfig,
    private readonly surfaces: SurfaceFactory = canvasSurfaces,
  ) {}

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(RECEIPT_IMAGE.consoleText, RECEIPT_IMAGE.prefix, async () => {
      const { printerId, model, imageConfig, advanced } = this.config;
      checkPrintingSettings(['receipt', 'image'], imageConfig);
      checkPrintingSettings(['receipt', 'advanced'], advanced);
      const images = await new SingleImageService({ ...imageConfig, enforceMultipleOf8: true }, this.surfaces).convertToImages(items);
      await printBytes(printerId, encodeImageTickets(images, receiptEncoderOptions(model, advanced)));
    });
  }
}
