// The ticket renderer: print items drawn as ticket bitmaps.
export { TICKET_RENDER_CONSTANTS } from './constants';
export type { ImageConfig, TicketFonts } from './image-config';
export { renderTicketImage } from './render-ticket';
export { SingleImageService } from './single-image-service';
export type { TicketImage } from './ticket-image';
export { exactPx, mmToPx, pxToMm } from './units';
export { wrapTextLines } from './wrap';
