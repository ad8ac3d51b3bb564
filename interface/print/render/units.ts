// Millimetres and pixels: one conversion for the renderer, the composer and the senders.
import { MM_PER_INCH } from './constants';

/** The exact pixel length of a length in millimetres, unrounded. */
export function exactPx(mm: number, dpi: number): number {
  return (mm / MM_PER_INCH) * dpi;
}

/** A length in millimetres as whole pixels, halves rounded up. */
export function mmToPx(mm: number, dpi: number): number {
  return Math.round(exactPx(mm, dpi));
}

export function pxToMm(px: number, dpi: number): number {
  return (px * MM_PER_INCH) / dpi;
}
