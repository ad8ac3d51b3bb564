// The image settings record every rendering takes.

export interface TicketFonts {
  breadcrumbSize: number;
  titleSize: number;
  checklistSize: number;
}

export interface ImageConfig {
  /** Printer resolution; one ticket pixel is one printer dot. */
  dpi: number;
  /** Paper width; drawn clamped to 20..200 mm, reported unchanged. */
  widthMm: number;
  /** Inner margins in millimetres; an absent one takes its pixel constant, null counts as 0 mm. */
  paddingLeftMm?: number | null;
  paddingRightMm?: number | null;
  paddingTopMm?: number | null;
  paddingBottomMm?: number | null;
  /** Font sizes in pixels. */
  fonts: TicketFonts;
  /** Width rounded down and height up to multiples of 8 pixels. */
  enforceMultipleOf8?: boolean;
  /** Every pixel thresholded to pure black or white. */
  forceBinaryColors?: boolean;
  /** The last pixel row painted black. */
  preventTrim?: boolean;
}
