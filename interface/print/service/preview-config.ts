// What the preview draws for the current printing settings: nothing, one image
// per ticket, or one image per page.
import type { ConfigurationStore } from '../../core/configuration-store';
import type { ImageSettings } from '../../core/settings-schema';
import type { PageConfig } from '../pdf/page-geometry';
import { IMAGE_FONTS_FALLBACK, sizes } from './sender-configs';

export type PreviewMode = 'none' | 'single_images' | 'pages';

export interface PreviewImageConfig extends Omit<ImageSettings, 'fonts'> {
  fonts: ImageSettings['fonts'];
  forceBinaryColors: false;
  preventTrim?: boolean;
}

export interface PrintPreviewConfig {
  mode: PreviewMode;
  imageConfig?: PreviewImageConfig;
  pageConfig?: PageConfig & { tasksPerPage: string };
}

const PAGE_MARGIN_MM = 10;
const COLUMN_GAP_MM = 8;

export function previewConfig(configuration: ConfigurationStore): PrintPreviewConfig {
  const printing = configuration.config.printing;
  const current = configuration.getCurrentImageConfig();
  // A stored fonts record without one of its sizes still draws with all three.
  const base: PreviewImageConfig = { ...current, fonts: sizes(current.fonts, IMAGE_FONTS_FALLBACK), forceBinaryColors: false };
  switch (printing.mode as string) {
    case 'files': {
      const { tasksPerPage, pageFormat } = printing.files ?? {};
      if (!tasksPerPage || !pageFormat) return { mode: 'none' };
      return {
        mode: 'pages',
        imageConfig: base,
        pageConfig: { tasksPerPage, pageFormat, dpi: base.dpi, marginMm: PAGE_MARGIN_MM, columnGapMm: COLUMN_GAP_MM },
      };
    }
    case 'receipt_printer':
    case 'mqtt':
      return { mode: 'single_images', imageConfig: base };
    case 'lp_printer':
      return { mode: 'single_images', imageConfig: { ...base, preventTrim: printing.lp?.preventTrim ?? true } };
    default:
      return { mode: 'none' };
  }
}
