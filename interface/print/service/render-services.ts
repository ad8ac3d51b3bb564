// The ticket renderer and the page composer as the print flow uses them.
import type { TicketImage } from '../render/ticket-image';
import type { PrintItem } from '../items/print-item';

/** An RGBA pixel block: a ticket image or a composed page. */
export interface PixelImage {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

export interface TicketRenderer {
  convertToImages(items: readonly PrintItem[]): Promise<TicketImage[]>;
}

export interface PageComposer {
  composePage(images: readonly TicketImage[]): PixelImage | Promise<PixelImage>;
}

export interface PageSettings {
  tasksPerPage: string;
  pageFormat: string;
  dpi: number;
  marginMm: number;
  columnGapMm: number;
}

const NOT_BUILT = 'The ticket renderer is not built yet';

export function createTicketRenderer(_imageConfig: object): TicketRenderer {
  throw new Error(NOT_BUILT);
}

export function createPageComposer(_renderer: TicketRenderer, _pageConfig: PageSettings): PageComposer {
  throw new Error(NOT_BUILT);
}

/** Tickets on one page by grid; any other grid holds 8. */
export function pageCapacity(tasksPerPage: string): number {
  return ({ '2x2': 4, '2x4': 8, '2x8': 16 } as Record<string, number>)[tasksPerPage] ?? 8;
}
