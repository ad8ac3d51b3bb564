// The "mqtt" printing mode: every ticket drawn, encoded as a PNG file in
// base64, put into the user's message template, and all messages of the job
// published in one batch over one broker connection.
import { invoke } from '../../core/host';
import type { PrintItem } from '../items/print-item';
import { SingleImageService } from '../render/single-image-service';
import { canvasSurfaces, type Surface, type SurfaceFactory } from '../render/surface';
import type { TicketImage } from '../render/ticket-image';
import { withSenderPrefix } from '../service/print-error';
import type { MqttPrintConfig } from '../service/sender-configs';
import type { PrintSender } from '../service/senders';
import {
  base64OfDataUrl,
  buildMessageFromTemplate,
  getDefaultTemplate,
  paperSizeOf,
  templateValues,
  type TemplateValues,
} from './message-template';
import { MQTT_TEXTS } from './texts';
import { MESSAGE_DELAY_MS } from './timings';

export interface MqttDependencies {
  surfaces: SurfaceFactory;
  /** The surface's pixels as a PNG data URL. */
  pngDataUrl: (surface: Surface) => string;
  now: () => number;
}

const canvasPng = (surface: Surface) => (surface as HTMLCanvasElement).toDataURL('image/png');

export class MqttPrintService implements PrintSender {
  readonly singleImageService: SingleImageService;
  private readonly dependencies: MqttDependencies;

  constructor(
    readonly config: MqttPrintConfig,
    dependencies: Partial<MqttDependencies> = {},
  ) {
    this.dependencies = { surfaces: canvasSurfaces, pngDataUrl: canvasPng, now: () => Date.now(), ...dependencies };
    // Ticket sizes are not snapped to multiples of 8 pixels.
    this.singleImageService = new SingleImageService(
      { ...config.imageConfig, enforceMultipleOf8: false },
      this.dependencies.surfaces,
    );
  }

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(MQTT_TEXTS.sendFailed, MQTT_TEXTS.failurePrefix, async () => {
      const images = await this.singleImageService.convertToImages(items);
      const messages: string[] = [];
      for (const image of images) messages.push(await this.buildMessageForImage(image));
      const args: Record<string, unknown> = {
        brokerUrl: this.config.brokerUrl,
        topic: this.config.topic,
        messages,
        qos: this.config.qos,
        retain: this.config.retain,
        delayMs: MESSAGE_DELAY_MS,
      };
      if (this.config.auth !== undefined) args.auth = this.config.auth;
      await invoke('send_mqtt_messages_batch', args);
      console.info(MQTT_TEXTS.sent(messages.length));
    });
  }

  async buildMessageForImage(image: TicketImage): Promise<string> {
    const { surfaces, pngDataUrl, now } = this.dependencies;
    const surface = surfaces.create(image.width, image.height);
    try {
      const context = surface.getContext('2d');
      if (!context) throw new Error(MQTT_TEXTS.noContext);
      context.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
      const base64 = base64OfDataUrl(pngDataUrl(surface));
      const paper = paperSizeOf(image, this.config.imageConfig.dpi);
      console.info(MQTT_TEXTS.paperDimensions, { ...paper, imageWidth: image.width, imageHeight: image.height });
      return this.buildMessageFromTemplate(templateValues(base64, paper, now()));
    } finally {
      surfaces.release(surface);
    }
  }

  buildMessageFromTemplate(values: TemplateValues): string {
    return buildMessageFromTemplate(this.config.jsonTemplate, values);
  }

  getDefaultTemplate(): string {
    return getDefaultTemplate();
  }
}
