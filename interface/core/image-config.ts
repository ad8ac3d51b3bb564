// Image settings of the printing modes: the fallback, and which block of the
// printing tree each mode uses.
import type { ImageFonts, ImageSettings, PrintingMode, PrintingSettings } from './settings-schema';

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

/** The current mode's image settings, each absent member taken from the fallback. */
export function currentImageConfig(printing: PrintingSettings): ImageSettings {
  const fallback = getDefaultImageConfig();
  const block = imageBlockOf(printing.mode);
  const image: Partial<ImageSettings> | undefined = block === undefined ? undefined : printing[block]?.image;
  if (image === undefined) return fallback;
  const fonts: Partial<ImageFonts> = image.fonts ?? {};
  return { ...fallback, ...image, fonts: { ...fallback.fonts, ...fonts } };
}
