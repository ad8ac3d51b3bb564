// Geometry of the columns view: the strip shift, the floating bar's centre and
// the connector curves.

export function stripShift(columnOffset: number, columnWidth: number): number {
  return -columnOffset * columnWidth;
}

/** Horizontal centre of the floating bar: under the selected column, or the last visible one. */
export function floatingBarCentre(
  selectedColumnIndex: number | null,
  columnOffset: number,
  maxDisplayedColumns: number,
  columnWidth: number,
  windowWidth: number,
): number {
  if (selectedColumnIndex === null) return windowWidth / 2;
  const shown = Math.max(1, maxDisplayedColumns);
  const v = selectedColumnIndex - columnOffset;
  const slot = v >= 0 && v < shown ? v : shown - 1;
  return slot * columnWidth + columnWidth / 2;
}

export interface Box {
  left: number;
  top: number;
  right: number;
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

export interface Connector {
  start: Point;
  end: Point;
  d: string;
  /** The gradient's end point, for the last pair. */
  gradientEnd: Point;
  isLast: boolean;
}

/** The curve from one path row to the next, in the layer's coordinates; null when a box is missing or empty. */
export function connectorBetween(from: Box | null, to: Box | null, layer: { left: number; top: number }, isLast: boolean): Connector | null {
  if (from === null || to === null || from.width === 0 || from.height === 0 || to.width === 0 || to.height === 0) return null;
  const start = { x: Math.round(from.right - layer.left - 1), y: Math.round(from.top + from.height / 2 - layer.top) };
  const end = { x: Math.round(to.left - layer.left), y: Math.round(to.top + to.height / 2 - layer.top) };
  const m = start.x + (end.x - start.x) * 0.5;
  const d = `M ${start.x} ${start.y} C ${m} ${start.y}, ${m} ${end.y}, ${end.x} ${end.y}`;
  const gradientEnd = Math.abs(end.y - start.y) < 5 ? { x: end.x, y: start.y + 10 } : end;
  return { start, end, d, gradientEnd, isLast };
}
