// The "bluetooth_printer" mode: the tickets as one receipt command stream,
// text ("direct") or one bit image per ticket ("image"), written to the
// connected Bluetooth printer in one host call.
import type { PrintItem } from '../items/print-item';
import { bluetoothEncoderOptions, encodeDirectTickets, encodeImageTickets } from '../receipt';
import { SingleImageService } from '../render/single-image-service';
import type { SurfaceFactory } from '../render/surface';
import { withSenderPrefix } from '../service/print-error';
import type { BluetoothDirectPrinterConfig, BluetoothImagePrinterConfig } from '../service/sender-configs';
import type { PrintSender } from '../service/senders';
import { bluetoothHost } from './bluetooth-host';
import { BLUETOOTH_TEXTS } from './texts';

type Config = BluetoothDirectPrinterConfig | BluetoothImagePrinterConfig;

const encoderOptions = (config: Config) =>
  bluetoothEncoderOptions(config.model, config.language, config.codepageMapping, config.advanced);

export class BluetoothDirectPrinter implements PrintSender {
  constructor(readonly config: BluetoothDirectPrinterConfig) {}

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(BLUETOOTH_TEXTS.directFailed, BLUETOOTH_TEXTS.directPrefix, async () => {
      await bluetoothHost.print(encodeDirectTickets(items, encoderOptions(this.config), this.config.fontSizes));
    });
  }
}

export class BluetoothImagePrinter implements PrintSender {
  readonly singleImageService: SingleImageService;

  constructor(
    readonly config: BluetoothImagePrinterConfig,
    surfaces?: SurfaceFactory,
  ) {
    this.singleImageService = new SingleImageService({ ...config.imageConfig, enforceMultipleOf8: true }, surfaces);
  }

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(BLUETOOTH_TEXTS.imageFailed, BLUETOOTH_TEXTS.imagePrefix, async () => {
      const images = await this.singleImageService.convertToImages(items);
      await bluetoothHost.print(encodeImageTickets(images, encoderOptions(this.config)));
    });
  }
}
