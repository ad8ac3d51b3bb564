// Page sizes (portrait, millimetres) and the ticket grid of a page.

export const PAGE_SIZES_MM = {
  A4: { width: 210, height: 297 },
  A5: { width: 148, height: 210 },
  Letter: { width: 216, height: 279 },
  Legal: { width: 216, height: 356 },
} as const;

export type PageFormat = keyof typeof PAGE_SIZES_MM;

export const GRID_COLUMNS = 2;

const GRID_ROWS: Readonly<Record<string, number>> = { '2x2': 2, '2x4': 4, '2x8': 8 };
const DEFAULT_ROWS = 4;

/** Rows of the grid; any value but the three counts as "2x4". */
export function gridRows(tasksPerPage: string | undefined): number {
  return tasksPerPage !== undefined && Object.hasOwn(GRID_ROWS, tasksPerPage) ? GRID_ROWS[tasksPerPage] : DEFAULT_ROWS;
}

export function pageCapacity(tasksPerPage: string | undefined): number {
  return GRID_COLUMNS * gridRows(tasksPerPage);
}

export function pageSizeMm(pageFormat: string): { width: number; height: number } | undefined {
  return Object.hasOwn(PAGE_SIZES_MM, pageFormat) ? PAGE_SIZES_MM[pageFormat as PageFormat] : undefined;
}
