// Which visual line the caret is on, and where lines start and end, from the
// boxes the engine draws. The measurer hides the DOM so the rules can be
// checked without a layout engine.
import { LINE_TOLERANCE_PX } from './constants';

export interface LineMeasurer {
  /** Characters of the text. */
  readonly length: number;
  /** Line boxes of the whole text. */
  lineCount(): number;
  /** Top of the first and the last line box. */
  firstLineTop(): number;
  lastLineTop(): number;
  surfaceTop(): number;
  surfaceBottom(): number;
  /** Top and bottom of the caret box at an offset. */
  caretTop(offset: number): number;
  caretBottom(offset: number): number;
}

export function isOnFirstLine(m: LineMeasurer, caret: number): boolean {
  if (m.lineCount() <= 1 || caret === 0) return true;
  return m.caretTop(caret) - m.surfaceTop() < LINE_TOLERANCE_PX;
}

export function isOnLastLine(m: LineMeasurer, caret: number): boolean {
  if (m.lineCount() <= 1 || caret === m.length) return true;
  return m.surfaceBottom() - m.caretBottom(caret) < LINE_TOLERANCE_PX;
}

/** The first offset drawn below the first line, or the whole length. */
export function firstLineLength(m: LineMeasurer): number {
  const top = m.firstLineTop();
  for (let offset = 0; offset <= m.length; offset++) {
    if (Math.abs(m.caretTop(offset) - top) >= LINE_TOLERANCE_PX) return offset;
  }
  return m.length;
}

/** One past the last offset drawn above the last line, or 0. */
export function lastLineStart(m: LineMeasurer): number {
  const top = m.lastLineTop();
  for (let offset = m.length; offset >= 0; offset--) {
    if (Math.abs(m.caretTop(offset) - top) >= LINE_TOLERANCE_PX) return offset + 1;
  }
  return 0;
}

/** The caret offset given to the item above when leaving by ArrowUp. */
export function caretForArrowUp(m: LineMeasurer, caret: number): number {
  return caret === 0 ? -1 : Math.min(caret, firstLineLength(m));
}

/** The caret offset given to the item below when leaving by ArrowDown. */
export function caretForArrowDown(m: LineMeasurer, caret: number): number {
  return Math.max(0, caret - lastLineStart(m));
}

/** Where the caret lands arriving from below (ArrowUp) with the carried position. */
export function landingFromBelow(m: LineMeasurer, position: number): number {
  const start = lastLineStart(m);
  const q = position === -1 ? 0 : position;
  return Math.min(start + Math.min(q, m.length - start), m.length);
}

/** Where the caret lands arriving from above (ArrowDown), kept on the first line. */
export function landingFromAbove(m: LineMeasurer, position: number): number {
  let offset = Math.min(position, firstLineLength(m), m.length);
  const top = m.firstLineTop();
  while (offset > 0 && Math.abs(m.caretTop(offset) - top) >= LINE_TOLERANCE_PX) offset--;
  return offset;
}
