// Ticket images laid out on pages: two columns, 2, 4 or 8 rows, in order.
import type { PrintItem } from '../items/print-item';
import { COLOURS } from '../render/constants';
import type { SingleImageService } from '../render/single-image-service';
import { canvasSurfaces, type Surface, type SurfaceFactory } from '../render/surface';
import type { TicketImage } from '../render/ticket-image';
import { pageCapacity } from './page-formats';
import { pageGeometry, placeTicket, type PageConfig, type PageGeometry } from './page-geometry';
import { TEXT } from './texts';

/** One composed page: RGBA pixels as in a ticket image. */
export interface PageImage {
  data: Uint8ClampedArray<ArrayBuffer>;
  width: number;
  height: number;
}

export class PagesService {
  constructor(
    readonly singleImageService: SingleImageService,
    readonly pageConfig: PageConfig,
    private readonly surfaces: SurfaceFactory = canvasSurfaces,
  ) {}

  get capacity(): number {
    return pageCapacity(this.pageConfig.tasksPerPage);
  }

  async convertToPages(items: readonly PrintItem[]): Promise<PageImage[]> {
    const pages: PageImage[] = [];
    for await (const surface of this.eachPage(items)) pages.push(readBack(surface));
    return pages;
  }

  composePage(images: readonly TicketImage[]): PageImage {
    const surface = this.drawPage(images);
    try {
      return readBack(surface);
    } finally {
      this.surfaces.release(surface);
    }
  }

  /**
   * The pages one at a time: each page's tickets are drawn, composed and handed
   * out as a surface, which is dropped when the next page is asked for.
   */
  async *eachPage(items: readonly PrintItem[]): AsyncGenerator<Surface> {
    const capacity = this.capacity;
    for (let start = 0; start < items.length; start += capacity) {
      const images = await this.singleImageService.convertToImages(items.slice(start, start + capacity));
      const surface = this.drawPage(images);
      try {
        yield surface;
      } finally {
        this.surfaces.release(surface);
      }
    }
  }

  private drawPage(images: readonly TicketImage[]): Surface {
    const page = pageGeometry(this.pageConfig);
    const surface = this.surfaces.create(page.width, page.height);
    const context = surface.getContext('2d');
    if (!context) {
      this.surfaces.release(surface);
      throw new Error(TEXT.noContext);
    }
    try {
      context.fillStyle = COLOURS.GROUND;
      context.fillRect(0, 0, page.width, page.height);
      images.forEach((image, n) => this.drawTicket(context, image, n, page));
    } catch (error) {
      this.surfaces.release(surface);
      throw error;
    }
    return surface;
  }

  private drawTicket(context: CanvasRenderingContext2D, image: TicketImage, n: number, page: PageGeometry): void {
    const width = Math.max(1, image.width);
    const height = Math.max(1, image.height);
    const placement = placeTicket(n, width, height, page);
    if (placement === undefined || image.width === 0 || image.height === 0) return;
    const pixels = new ImageData(image.data, image.width, image.height);
    // A ticket drawn at its own size is a copy of its pixels: no surface of its own is needed.
    if (placement.width === image.width && placement.height === image.height) {
      context.putImageData(pixels, placement.x, placement.y);
      return;
    }
    const scratch = this.surfaces.create(width, height);
    try {
      const scratchContext = scratch.getContext('2d');
      if (!scratchContext) throw new Error(TEXT.noContext);
      scratchContext.putImageData(pixels, 0, 0);
      context.drawImage(scratch as CanvasImageSource, placement.x, placement.y, placement.width, placement.height);
    } finally {
      this.surfaces.release(scratch);
    }
  }
}

function readBack(surface: Surface): PageImage {
  const context = surface.getContext('2d');
  if (!context) throw new Error(TEXT.noReadBackContext);
  const { width, height } = surface;
  return { data: context.getImageData(0, 0, width, height).data, width, height };
}
