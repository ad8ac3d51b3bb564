// The preview's images, made a few tickets or one page at a time and each kept
// only as an encoded picture, so a long print list never holds every page's
// pixels at once.
import type { PrintItem } from '../items/print-item';
import { pageCapacity } from '../pdf/page-formats';
import { PagesService } from '../pdf/pages-service';
import { JPEG_QUALITY } from '../pdf/pdf-export-service';
import { SingleImageService } from '../render/single-image-service';
import type { PrintPreviewConfig } from './preview-config';
import { FLOW_TEXTS } from './texts';

/** An RGBA pixel block: a ticket image or a composed page. */
export interface PixelImage {
  data: Uint8ClampedArray<ArrayBuffer>;
  width: number;
  height: number;
}

/** Tickets keep their pixels exactly; pages are kept as the JPEG the PDF carries. */
const ENCODINGS: Readonly<Record<'single_images' | 'pages', { type: string; quality?: number }>> = {
  single_images: { type: 'image/png' },
  pages: { type: 'image/jpeg', quality: JPEG_QUALITY },
};

/** Tickets rendered per call in the single-image preview. */
const TICKET_BATCH = 8;

export interface PreviewPipeline {
  /** How many images the run gives. */
  count(items: readonly PrintItem[], config: PrintPreviewConfig): number;
  images(items: readonly PrintItem[], config: PrintPreviewConfig): AsyncIterable<PixelImage>;
  /** Keeps an image of the mode as an address the view can show. */
  encode(image: PixelImage, mode: 'single_images' | 'pages'): Promise<string>;
  release(address: string): void;
}

function* batches<T>(list: readonly T[], size: number): Generator<readonly T[]> {
  for (let start = 0; start < list.length; start += size) yield list.slice(start, start + size);
}

async function* images(items: readonly PrintItem[], config: PrintPreviewConfig): AsyncGenerator<PixelImage> {
  if (config.mode === 'none' || config.imageConfig === undefined) return;
  const tickets = new SingleImageService(config.imageConfig);
  if (config.mode === 'single_images') {
    for (const batch of batches(items, TICKET_BATCH)) yield* await tickets.convertToImages(batch);
    return;
  }
  const pageConfig = config.pageConfig!;
  const pages = new PagesService(tickets, pageConfig);
  for (const batch of batches(items, pageCapacity(pageConfig.tasksPerPage))) {
    yield pages.composePage(await tickets.convertToImages(batch));
  }
}

function count(items: readonly PrintItem[], config: PrintPreviewConfig): number {
  if (config.mode === 'single_images') return items.length;
  if (config.mode === 'pages') return Math.ceil(items.length / pageCapacity(config.pageConfig!.tasksPerPage));
  return 0;
}

async function encode(image: PixelImage, mode: 'single_images' | 'pages'): Promise<string> {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error(FLOW_TEXTS.noContext);
  context.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
  const { type, quality } = ENCODINGS[mode];
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, type, quality));
  canvas.width = 0;
  if (blob === null) throw new Error(FLOW_TEXTS.noPreviewBlob);
  return URL.createObjectURL(blob);
}

export const PREVIEW_PIPELINE: PreviewPipeline = {
  count,
  images,
  encode,
  release: (address) => URL.revokeObjectURL(address),
};
