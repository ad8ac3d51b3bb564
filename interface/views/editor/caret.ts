// Caret offsets inside an editor surface, counted in characters of its text,
// and the DOM measurer of its visual lines.
import type { LineMeasurer } from './visualLines';

/** The text node and offset inside it for a character offset of the surface. */
function locate(surface: HTMLElement, offset: number): { node: Node; offset: number } {
  const walker = surface.ownerDocument.createTreeWalker(surface, NodeFilter.SHOW_TEXT);
  let remaining = offset;
  let last: Text | null = null;
  for (let node = walker.nextNode() as Text | null; node !== null; node = walker.nextNode() as Text | null) {
    if (remaining <= node.length) return { node, offset: remaining };
    remaining -= node.length;
    last = node;
  }
  if (last !== null) return { node: last, offset: last.length };
  return { node: surface, offset: 0 };
}

/** Characters before the start of the page's selection, when it lies in the surface; 0 otherwise. */
export function caretOffset(surface: HTMLElement): number {
  const selection = surface.ownerDocument.getSelection();
  if (selection === null || selection.rangeCount === 0) return 0;
  const range = selection.getRangeAt(0);
  if (!surface.contains(range.startContainer)) return 0;
  const before = surface.ownerDocument.createRange();
  before.selectNodeContents(surface);
  before.setEnd(range.startContainer, range.startOffset);
  return before.toString().length;
}

/** True when the page's selection lies in the surface. */
export function hasCaretIn(surface: HTMLElement): boolean {
  const selection = surface.ownerDocument.getSelection();
  return selection !== null && selection.rangeCount > 0 && surface.contains(selection.getRangeAt(0).startContainer);
}

/** Puts a collapsed caret at the offset; throws when the engine refuses it. */
export function setCaret(surface: HTMLElement, offset: number): void {
  const selection = surface.ownerDocument.getSelection();
  if (selection === null) return;
  const at = locate(surface, offset);
  const range = surface.ownerDocument.createRange();
  range.setStart(at.node, at.offset);
  range.collapse(true);
  selection.removeAllRanges();
  selection.addRange(range);
}

function caretBox(surface: HTMLElement, offset: number): DOMRect {
  const at = locate(surface, offset);
  const range = surface.ownerDocument.createRange();
  range.setStart(at.node, at.offset);
  range.collapse(true);
  const rects = range.getClientRects();
  return rects.length > 0 ? rects[rects.length - 1] : range.getBoundingClientRect();
}

export function domMeasurer(surface: HTMLElement): LineMeasurer {
  const all = surface.ownerDocument.createRange();
  all.selectNodeContents(surface);
  const lines = [...all.getClientRects()].filter((rect) => rect.height > 0);
  const bounds = surface.getBoundingClientRect();
  const text = surface.textContent ?? '';
  return {
    length: text.length,
    lineCount: () => new Set(lines.map((rect) => Math.round(rect.top))).size,
    firstLineTop: () => (lines.length > 0 ? Math.min(...lines.map((r) => r.top)) : bounds.top),
    lastLineTop: () => (lines.length > 0 ? Math.max(...lines.map((r) => r.top)) : bounds.top),
    surfaceTop: () => bounds.top,
    surfaceBottom: () => bounds.bottom,
    caretTop: (offset) => caretBox(surface, offset).top,
    caretBottom: (offset) => caretBox(surface, offset).bottom,
  };
}
