// The columns keep the row at the moving end of the selection inside the
// visible part of its column: above the floating bar and within the list's
// scroll area, after the arrows, Home, End or a move carries it past an edge.
import { comparer, reaction } from 'mobx';
import { useEffect, type RefObject } from 'react';
import type { RootStore } from '../../core/root-store';
import { SELECTION_REVEAL_FRAMES } from '../timings';

/** A vertical span in window coordinates. */
export interface Span {
  top: number;
  bottom: number;
}

/**
 * The row the view follows after the selection went from `before` to `now`: the last
 * selected one, which the keys move. A selection that grew by several rows at once (select
 * all) follows none, and neither does an empty one.
 */
export function followedRow(now: readonly string[], before: readonly string[]): string | null {
  if (now.length === 0) return null;
  const grewAtOnce = now.length > before.length + 1 && before.every((id, index) => now[index] === id);
  return grewAtOnce ? null : now[now.length - 1];
}

/**
 * The scroll position that brings the row into the visible span with the least movement, or
 * null when it is inside already. A row taller than the span shows its top.
 */
export function revealScrollTop(row: Span, visible: Span, scrollTop: number): number | null {
  if (row.top >= visible.top && row.bottom <= visible.bottom) return null;
  if (row.top < visible.top || row.bottom - row.top > visible.bottom - visible.top) return scrollTop - (visible.top - row.top);
  return scrollTop + (row.bottom - visible.bottom);
}

const VIEWPORT = '.kit-scroll-pane__viewport';
const FLOATING_BAR = '[data-floating-menu]';

/** Scrolls the row's list so the row is in sight; false while the row is not laid out yet. */
function reveal(view: HTMLElement, itemId: string): boolean {
  const row = view.querySelector<HTMLElement>(`.column-content .item-container[data-id="${CSS.escape(itemId)}"]`);
  const viewport = row?.closest<HTMLElement>(VIEWPORT);
  if (!row || !viewport || row.offsetHeight === 0) return false;
  const box = row.getBoundingClientRect();
  const area = viewport.getBoundingClientRect();
  let bottom = area.bottom;
  const bar = view.querySelector(FLOATING_BAR)?.getBoundingClientRect();
  if (bar && bar.left < box.right && bar.right > box.left) bottom = Math.min(bottom, bar.top);
  const next = revealScrollTop({ top: box.top, bottom: box.bottom }, { top: area.top, bottom }, viewport.scrollTop);
  if (next !== null) viewport.scrollTop = next;
  return true;
}

/**
 * Follows the selection inside the view's columns. The scroll waits for the rows to be drawn
 * and laid out (a new row, a long column filling up); a press of the pointer, which selects
 * the row it is on, scrolls nothing.
 */
export function useSelectionInView(store: RootStore, view: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const ui = store.ui;
    let frame = 0;
    const follow = (itemId: string, framesLeft: number) => {
      frame = requestAnimationFrame(() => {
        frame = 0;
        const element = view.current;
        if (element !== null && !reveal(element, itemId) && framesLeft > 1) follow(itemId, framesLeft - 1);
      });
    };
    const stop = reaction(
      () => {
        const ids = ui.selection.slice();
        const last = ids[ids.length - 1];
        return { ids, position: last === undefined ? undefined : store.pool.getItemById(last)?.position };
      },
      (now, before) => {
        const itemId = followedRow(now.ids, before.ids);
        if (itemId === null || ui.dragging !== null) return;
        cancelAnimationFrame(frame);
        follow(itemId, SELECTION_REVEAL_FRAMES);
      },
      { equals: comparer.structural },
    );
    return () => {
      stop();
      cancelAnimationFrame(frame);
    };
  }, [store, view]);
}
