// How many rows a newly shown column draws: as many as can fill a window at
// once, then the rest a batch at a time after each paint, so a column of
// thousands of items shows its first rows without waiting for the last.
import { useEffect, useState } from 'react';

/** The least height of a row (`.item` in row.css). */
export const ROW_MIN_HEIGHT = 35;
/** Rows drawn in the column's first frame: as many as the window can show. */
export function firstRows(): number {
  return Math.ceil(window.innerHeight / ROW_MIN_HEIGHT) + 1;
}
/** Rows added per step afterwards; each step lets the page paint and take input. */
export const ROWS_PER_STEP = 100;

/**
 * The number of leading rows to draw out of `total`. While the column is being
 * filled, the rows up to `needed()` (the last one the user is on) are drawn
 * too; once every row has been drawn the column stays whole, so rows created
 * later appear at once.
 */
export function useRowBudget(total: number, needed: () => number): number {
  const [drawn, setDrawn] = useState(() => {
    const first = firstRows();
    return total <= first ? Infinity : first;
  });
  const whole = drawn === Infinity;
  useEffect(() => {
    if (whole) return;
    const timer = setTimeout(() => setDrawn((n) => (n + ROWS_PER_STEP >= total ? Infinity : n + ROWS_PER_STEP)), 0);
    return () => clearTimeout(timer);
  }, [whole, drawn, total]);
  return whole ? total : Math.min(total, Math.max(drawn, needed()));
}
