// A list of print items as ticket images, in order, one per item; a ticket
// that cannot be drawn becomes the fallback image.
import type { PrintItem } from '../items/print-item';
import { COLOURS, FALLBACK_IMAGE, TICKET_RENDER_CONSTANTS } from './constants';
import type { ImageConfig } from './image-config';
import { renderTicket } from './render-ticket';
import { canvasSurfaces, type SurfaceFactory } from './surface';
import { TEXT } from './texts';
import type { TicketImage } from './ticket-image';

const { HEIGHT_MULTIPLE } = TICKET_RENDER_CONSTANTS.CONSTRAINTS;

export class SingleImageService {
  constructor(
    readonly imageConfig: ImageConfig,
    private readonly surfaces: SurfaceFactory = canvasSurfaces,
  ) {}

  async convertToImages(items: readonly PrintItem[]): Promise<TicketImage[]> {
    const images: TicketImage[] = [];
    for (const item of items) {
      try {
        images.push(await renderTicket(item, this.imageConfig, this.surfaces));
      } catch (error) {
        console.error(TEXT.itemFailed(item?.id), error);
        images.push(this.createFallbackImage());
      }
    }
    return images;
  }

  createFallbackImage(): TicketImage {
    const width = FALLBACK_IMAGE.WIDTH;
    const height = this.imageConfig.enforceMultipleOf8
      ? Math.ceil(FALLBACK_IMAGE.HEIGHT / HEIGHT_MULTIPLE) * HEIGHT_MULTIPLE
      : FALLBACK_IMAGE.HEIGHT;
    const surface = this.surfaces.create(width, height);
    try {
      const context = surface.getContext('2d');
      if (!context) throw new Error(TEXT.noFallbackContext);
      context.fillStyle = COLOURS.GROUND;
      context.fillRect(0, 0, width, height);
      context.font = FALLBACK_IMAGE.FONT;
      context.fillStyle = COLOURS.INK;
      context.textAlign = 'center';
      context.textBaseline = 'alphabetic';
      context.fillText(TEXT.fallbackLabel, FALLBACK_IMAGE.CENTRE_X, FALLBACK_IMAGE.BASELINE_Y);
      return { data: context.getImageData(0, 0, width, height).data, width, height };
    } finally {
      this.surfaces.release(surface);
    }
  }
}
