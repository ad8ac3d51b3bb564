// The ticket layout: sizes, lines and boxes, computed from the print item, the
// image settings and a text measurer. Drawing follows it line by line, so the
// drawn content ends exactly at the measured height.
import type { PrintItem } from '../items/print-item';
import {
  BREADCRUMB_ALPHA,
  BREADCRUMB_SEPARATOR,
  CHECKBOX,
  FONT_WEIGHT,
  LINE_FACTOR,
  TICKET_RENDER_CONSTANTS,
} from './constants';
import type { ImageConfig } from './image-config';
import { TEXT } from './texts';
import { exactPx, mmToPx, pxToMm } from './units';
import { wrapTextLines } from './wrap';

/** Measures a text's advance width in a canvas font. */
export interface TextMeasurer {
  measure(text: string, font: string): number;
}

export interface TextBlock {
  font: string;
  alpha: number;
  x: number;
  /** Top of each line. */
  lines: { text: string; y: number }[];
}

export interface CheckBox {
  x: number;
  y: number;
  side: number;
}

export interface TicketLayout {
  /** Surface size in pixels. */
  width: number;
  height: number;
  heightMm: number;
  contentHeight: number;
  blocks: TextBlock[];
  boxes: CheckBox[];
}

const { PADDING, GAPS, FONTS, CONSTRAINTS } = TICKET_RENDER_CONSTANTS;
const { HEIGHT_MULTIPLE } = CONSTRAINTS;

export function canvasFont(weight: number, size: number): string {
  return `${weight} ${size}px ${FONTS.FAMILY}`;
}

function padding(mm: number | null | undefined, dpi: number, fallback: number): number {
  return mm === undefined ? fallback : mmToPx(mm ?? 0, dpi);
}

/** Fails with a clear text on settings that no layout can use. */
export function checkSettings(config: ImageConfig): void {
  if (!(Number.isFinite(config.dpi) && config.dpi > 0)) throw new Error(TEXT.invalidResolution(config.dpi));
  if (!Number.isFinite(config.widthMm)) throw new Error(TEXT.invalidWidth(config.widthMm));
  for (const name of ['breadcrumbSize', 'titleSize', 'checklistSize'] as const) {
    const size = config.fonts?.[name];
    if (!(typeof size === 'number' && Number.isFinite(size) && size > 0)) throw new Error(TEXT.invalidFontSize(name, size));
  }
}

/** The surface width (whole pixels) and the width the text area is computed from. */
function ticketWidth(config: ImageConfig): { surface: number; text: number } {
  const mm = Math.min(Math.max(config.widthMm, CONSTRAINTS.MIN_WIDTH_MM), CONSTRAINTS.MAX_WIDTH_MM);
  if (config.enforceMultipleOf8) {
    const snapped = Math.floor(mmToPx(mm, config.dpi) / HEIGHT_MULTIPLE) * HEIGHT_MULTIPLE;
    return { surface: snapped, text: snapped };
  }
  const exact = exactPx(mm, config.dpi);
  return { surface: Math.floor(exact), text: exact };
}

function ticketHeight(content: number, config: ImageConfig): { height: number; heightMm: number } {
  const least = Math.max(content, HEIGHT_MULTIPLE);
  if (config.enforceMultipleOf8) {
    const height = Math.ceil(least / HEIGHT_MULTIPLE) * HEIGHT_MULTIPLE;
    return { height, heightMm: pxToMm(height, config.dpi) };
  }
  const heightMm = Math.ceil(pxToMm(least, config.dpi));
  return { height: mmToPx(heightMm, config.dpi), heightMm };
}

export function layoutTicket(item: PrintItem, config: ImageConfig, measurer: TextMeasurer): TicketLayout {
  checkSettings(config);
  const { dpi, fonts } = config;
  const width = ticketWidth(config);
  const left = padding(config.paddingLeftMm, dpi, PADDING.LEFT);
  const right = padding(config.paddingRightMm, dpi, PADDING.RIGHT);
  const top = padding(config.paddingTopMm, dpi, PADDING.TOP);
  const bottom = padding(config.paddingBottomMm, dpi, PADDING.BOTTOM);
  const textWidth = width.text - left - right;

  const blocks: TextBlock[] = [];
  const boxes: CheckBox[] = [];
  let y = top;
  /** Wraps a text into a block at the current y; answers the block's height. */
  const block = (text: string, font: string, size: number, factor: number, x: number, maxWidth: number, alpha = 1) => {
    const lines = wrapTextLines(text, maxWidth, (candidate) => measurer.measure(candidate, font));
    const lineHeight = size * factor;
    const blockTop = y;
    blocks.push({ font, alpha, x, lines: lines.map((line, index) => ({ text: line, y: blockTop + index * lineHeight })) });
    return lines.length * lineHeight;
  };

  if (item.breadcrumb.length > 0) {
    const size = fonts.breadcrumbSize;
    const text = item.breadcrumb.join(BREADCRUMB_SEPARATOR);
    y += block(text, canvasFont(FONT_WEIGHT.REGULAR, size), size, LINE_FACTOR.BREADCRUMB, left, textWidth, BREADCRUMB_ALPHA);
    y += GAPS.BREADCRUMB_TITLE;
  }
  y += block(item.title, canvasFont(FONT_WEIGHT.TITLE, fonts.titleSize), fonts.titleSize, LINE_FACTOR.TITLE, left, textWidth);
  if (item.checklist.length > 0) {
    const size = fonts.checklistSize;
    const font = canvasFont(FONT_WEIGHT.REGULAR, size);
    const textX = left + size + CHECKBOX.TEXT_GAP;
    y += GAPS.TITLE_CHECKLIST;
    item.checklist.forEach((entry, index) => {
      boxes.push({ x: left, y: y + CHECKBOX.TOP_SHARE * size, side: size });
      y += Math.max(block(entry, font, size, LINE_FACTOR.CHECKLIST, textX, textWidth - size - CHECKBOX.TEXT_GAP), size);
      if (index < item.checklist.length - 1) y += GAPS.CHECKLIST_ITEMS;
    });
  }
  const contentHeight = y + bottom;
  return { width: width.surface, ...ticketHeight(contentHeight, config), contentHeight, blocks, boxes };
}
