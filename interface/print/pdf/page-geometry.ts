// Where the tickets of a page go: the page and its cells in pixels, and each
// ticket shrunk to fit its cell (never enlarged) and centred in it.
import { mmToPx } from '../render/units';
import { GRID_COLUMNS, gridRows, pageSizeMm } from './page-formats';
import { TEXT } from './texts';

export interface PageConfig {
  tasksPerPage?: string;
  pageFormat: string;
  dpi: number;
  marginMm?: number;
  columnGapMm?: number;
}

export const PAGE_DEFAULTS = { MARGIN_MM: 10, COLUMN_GAP_MM: 8 } as const;

export interface PageGeometry {
  width: number;
  height: number;
  margin: number;
  gap: number;
  rows: number;
  cellWidth: number;
  cellHeight: number;
}

export interface Placement {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function pageGeometry(config: PageConfig): PageGeometry {
  const size = pageSizeMm(config.pageFormat);
  if (size === undefined) throw new Error(TEXT.unknownPageFormat(config.pageFormat));
  const { dpi } = config;
  const width = mmToPx(size.width, dpi);
  const height = mmToPx(size.height, dpi);
  const margin = mmToPx(config.marginMm ?? PAGE_DEFAULTS.MARGIN_MM, dpi);
  const gap = mmToPx(config.columnGapMm ?? PAGE_DEFAULTS.COLUMN_GAP_MM, dpi);
  const rows = gridRows(config.tasksPerPage);
  return {
    width,
    height,
    margin,
    gap,
    rows,
    cellWidth: Math.floor((width - 2 * margin - gap) / GRID_COLUMNS),
    cellHeight: Math.floor((height - 2 * margin - gap * (rows - 1)) / rows),
  };
}

/** The drawn size of a ticket in a cell, in whole-number ratios so the limiting side fills the cell exactly. */
function fit(width: number, height: number, cellWidth: number, cellHeight: number): { width: number; height: number } {
  if (width <= cellWidth && height <= cellHeight) return { width, height };
  if (cellWidth * height <= cellHeight * width) return { width: cellWidth, height: Math.floor((height * cellWidth) / width) };
  return { width: Math.floor((width * cellHeight) / height), height: cellHeight };
}

/** The placement of the ticket with index `n` on its page, or nothing past the last row. */
export function placeTicket(n: number, width: number, height: number, page: PageGeometry): Placement | undefined {
  const column = n % GRID_COLUMNS;
  const row = Math.floor(n / GRID_COLUMNS);
  if (row >= page.rows) return undefined;
  const cellX = page.margin + column * (page.cellWidth + page.gap);
  const cellY = page.margin + row * (page.cellHeight + page.gap);
  const drawn = fit(width, height, page.cellWidth, page.cellHeight);
  return {
    x: cellX + Math.floor((page.cellWidth - drawn.width) / 2),
    y: cellY + Math.floor((page.cellHeight - drawn.height) / 2),
    ...drawn,
  };
}
