// Fixed values of the ticket layout. Pixel values do not scale with the resolution.

export const TICKET_RENDER_CONSTANTS = {
  /** Paddings in pixels, used only for paddings absent from the image settings. */
  PADDING: { TOP: 16, BOTTOM: 16, LEFT: 12, RIGHT: 12 },
  GAPS: { BREADCRUMB_TITLE: 8, TITLE_CHECKLIST: 12, CHECKLIST_ITEMS: 4 },
  FONTS: { FAMILY: 'Geist Mono, monospace' },
  CONSTRAINTS: { MIN_WIDTH_MM: 20, MAX_WIDTH_MM: 200, HEIGHT_MULTIPLE: 8 },
} as const;

export const MM_PER_INCH = 25.4;

/** Line height as a multiple of the font size. */
export const LINE_FACTOR = { BREADCRUMB: 1.4, TITLE: 1.3, CHECKLIST: 1.4 } as const;

export const FONT_WEIGHT = { REGULAR: 400, TITLE: 700 } as const;

/** A character of each range the web font's faces serve (Latin, Latin Extended, Cyrillic): loading it loads them all. */
export const FONT_RANGE_SAMPLE = 'aĀЯ';
export const FONT_LOAD_SIZE = 16;

export const BREADCRUMB_SEPARATOR = ' > ';
export const BREADCRUMB_ALPHA = 0.9;

/** The checklist box: its top below the line's top, as a share of the font size, and the gap after it. */
export const CHECKBOX = { TOP_SHARE: 0.12, TEXT_GAP: 10, LINE_WIDTH: 1 } as const;

/**
 * Thresholded text is also stroked this wide (pixels): the web view's thin
 * anti-aliased stems of small regular text fall under the threshold and break.
 */
export const BINARY_TEXT_STROKE = 0.5;

export const COLOURS = { INK: '#000000', GROUND: '#ffffff' } as const;

/** Luminance weights in thousandths, and the level at or above which a pixel becomes white (× 1000). */
export const THRESHOLD = { R: 299, G: 587, B: 114, WHITE_FROM: 128_000 } as const;

export const FALLBACK_IMAGE = {
  WIDTH: 200,
  HEIGHT: 100,
  FONT: '12px Arial',
  CENTRE_X: 100,
  BASELINE_Y: 50,
} as const;
