// How many rows a newly shown column draws: as many as can fill a window at
// once, then the rest a step at a time after each paint, so a column of
// thousands of items shows its first rows without waiting for the last. Each
// step is sized from the time the steps before it took, so a step keeps to
// a part of a frame on a fast machine and a slow one alike.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { FILL_STEP_MS } from '../timings';

/** The least height of a row (`.item` in row.css). */
export const ROW_MIN_HEIGHT = 35;
/** Rows drawn in the column's first frame: as many as the window can show. */
export function firstRows(): number {
  return Math.ceil(window.innerHeight / ROW_MIN_HEIGHT) + 1;
}
/** Rows of the first step after the first frame, before any step has been timed. */
export const FIRST_STEP_ROWS = 100;
const LEAST_STEP_ROWS = 10;
const MOST_STEP_ROWS = 2_000;

/**
 * The rows of the next step, from the last one's rows and time: as many as fit `FILL_STEP_MS`
 * at the rate seen, at most twice as many as before (a fast step may have been lucky).
 */
export function nextStepRows(rows: number, ms: number): number {
  const fitting = ms > 0 ? Math.floor((rows * FILL_STEP_MS) / ms) : MOST_STEP_ROWS;
  return Math.max(LEAST_STEP_ROWS, Math.min(MOST_STEP_ROWS, 2 * rows, fitting));
}

/** Learnt from every column's steps so far. */
let stepRows = FIRST_STEP_ROWS;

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
  const step = useRef<{ start: number; rows: number } | null>(null);
  const whole = drawn === Infinity;
  // A step is timed from its timer to its rows in the document (their layout and paint, which
  // come after, are what the rest of the frame is left for).
  useLayoutEffect(() => {
    const last = step.current;
    if (last === null) return;
    step.current = null;
    stepRows = nextStepRows(last.rows, performance.now() - last.start);
  }, [drawn]);
  useEffect(() => {
    if (whole) return;
    const timer = setTimeout(() => {
      const rows = stepRows;
      step.current = { start: performance.now(), rows };
      setDrawn((n) => (n + rows >= total ? Infinity : n + rows));
    }, 0);
    return () => clearTimeout(timer);
  }, [whole, drawn, total]);
  return whole ? total : Math.min(total, Math.max(drawn, needed()));
}
