// Image settings of the printing modes: the fallback, and which block of the
// printing tree each mode uses.
import type { ImageSettings, PrintingMode, PrintingSettings } from './settings-schema';

/** The printing blocks that carry an `image` record. */
export type ImageBlock = 'files' | 'receipt' | 'mqtt' | 'lp' | 'bluetooth';

export const IMAGE_BLOCK_OF_MODE: Readonly<Record<PrintingMode, ImageBlock>> = {
  receipt_printer: 'receipt',
  bluetooth_printer: 'bluetooth',
  mqtt: 'mqtt',
  files: 'files',
  lp_printer: 'lp',
};

export function getDefaultImageConfig(): ImageSettings {
  return {
    dpi: 203,
    widthMm: 58,
    paddingLeftMm: 4,
    paddingRightMm: 4,
    paddingTopMm: 2,
    paddingBottomMm: 2,
    fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
  };
}

/** The block of the mode, or nothing for a mode outside the table. */
export function imageBlockOf(mode: string): ImageBlock | undefined {
  return Object.hasOwn(IMAGE_BLOCK_OF_MODE, mode) ? IMAGE_BLOCK_OF_MODE[mode as PrintingMode] : undefined;
}

/**
 * A copy of the current mode's image settings: each member absent or null taken from
 * the fallback; a stored fonts record is taken whole.
 */
export function currentImageConfig(printing: PrintingSettings): ImageSettings {
  const fallback = getDefaultImageConfig();
  const block = imageBlockOf(printing.mode);
  const image: Partial<ImageSettings> = (block === undefined ? undefined : printing[block]?.image) ?? fallback;
  return {
    dpi: image.dpi ?? fallback.dpi,
    widthMm: image.widthMm ?? fallback.widthMm,
    paddingLeftMm: image.paddingLeftMm ?? fallback.paddingLeftMm,
    paddingRightMm: image.paddingRightMm ?? fallback.paddingRightMm,
    paddingTopMm: image.paddingTopMm ?? fallback.paddingTopMm,
    paddingBottomMm: image.paddingBottomMm ?? fallback.paddingBottomMm,
    fonts: image.fonts == null ? fallback.fonts : { ...image.fonts },
  };
}
