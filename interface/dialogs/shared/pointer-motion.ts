// Whether a pointer move comes from a pointer that moved. The engine also sends
// moves when content scrolls under a resting pointer; those carry the position
// of the move before them, and must not take a list's highlight.

interface Point {
  x: number;
  y: number;
}

/** Positions of the latest pointer move seen in the page and of the one before it. */
let latest: Point | null = null;
let before: Point | null = null;

/** Records every move before any view sees it (capture on the window runs first). */
function record(event: PointerEvent): void {
  before = latest;
  latest = { x: event.clientX, y: event.clientY };
}

if (typeof window !== 'undefined') window.addEventListener('pointermove', record, { capture: true, passive: true });

/** Whether this move, being handled now, went somewhere; a first move with nothing before it does not count. */
export function pointerMoved(event: Pick<PointerEvent, 'clientX' | 'clientY'>): boolean {
  return before !== null && (before.x !== event.clientX || before.y !== event.clientY);
}
