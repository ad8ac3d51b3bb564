// One drawn ticket, as every picture-printing output takes it.

export interface TicketImage {
  /** RGBA, 8 bits per channel, rows top to bottom, `width` × `height` pixels. */
  data: Uint8ClampedArray<ArrayBuffer>;
  width: number;
  height: number;
  /** Physical size; a fallback image carries only the pixel block and its size. */
  widthMm?: number;
  heightMm?: number;
  dpi?: number;
}
