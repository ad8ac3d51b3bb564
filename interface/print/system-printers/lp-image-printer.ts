// A CUPS printer that takes pictures: each ticket as its own PNG job, on paper
// as long as the ticket, one after the other.
import type { PrintItem } from '../items/print-item';
import { canvasSurfaces, type SurfaceFactory } from '../render/surface';
import { SingleImageService } from '../render/single-image-service';
import type { TicketImage } from '../render/ticket-image';
import { pxToMm } from '../render/units';
import { withSenderPrefix } from '../service/print-error';
import type { LpImagePrinterConfig } from '../service/sender-configs';
import type { PrintSender } from '../service/senders';
import { imageDataToPng, type PngEncoder } from './png';
import { printPng } from './printer-commands';
import { checkPrintingSettings } from './setting-check';
import { LP_IMAGE } from './texts';

export interface LpDependencies {
  surfaces: SurfaceFactory;
  toPng: PngEncoder;
}

/** The paper of a ticket in whole millimetres, rounded up; from its pixels when it carries no size. */
export function paperMm(image: TicketImage, dpi: number): { widthMm: number; heightMm: number } {
  return {
    widthMm: Math.ceil(image.widthMm ?? pxToMm(image.width, dpi)),
    heightMm: Math.ceil(image.heightMm ?? pxToMm(image.height, dpi)),
  };
}

export class LpImagePrinter implements PrintSender {
  private readonly dependencies: LpDependencies;

  constructor(
    readonly config: LpImagePrinterConfig,
    dependencies: Partial<LpDependencies> = {},
  ) {
    this.dependencies = { surfaces: canvasSurfaces, toPng: imageDataToPng, ...dependencies };
  }

  print(items: readonly PrintItem[]): Promise<void> {
    return withSenderPrefix(LP_IMAGE.consoleText, LP_IMAGE.prefix, async () => {
      const { printerId, imageConfig } = this.config;
      checkPrintingSettings(['lp'], { preventTrim: this.config.preventTrim, image: imageConfig });
      const preventTrim = this.config.preventTrim ?? imageConfig.preventTrim ?? true;
      const render = new SingleImageService({ ...imageConfig, enforceMultipleOf8: true, preventTrim }, this.dependencies.surfaces);
      const images = await render.convertToImages(items);
      for (const image of images) {
        const { widthMm, heightMm } = paperMm(image, imageConfig.dpi);
        await printPng(printerId, await this.dependencies.toPng(image), widthMm, heightMm);
      }
    });
  }
}
