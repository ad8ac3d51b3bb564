// What lies under the pointer: rows, columns and the drop zone of a row.
import type { HoverKind } from '../../core/row-state';
import type { RootStore } from '../../core/root-store';
import { COLUMN_TOP_ZONE_PX, VIEW } from './constants';

export function closestWithClass(target: EventTarget | null, className: string): HTMLElement | null {
  if (!(target instanceof Element)) return null;
  return target.closest<HTMLElement>(`.${className}`);
}

export function isInside(target: EventTarget | null, selector: string): boolean {
  return target instanceof Element && target.closest(selector) !== null;
}

/** The zone of a row for a pointer v px below its top: the padding and outer quarters go before and after. */
export function rowZone(v: number, paddingTop: number, height: number, paddingBottom: number): HoverKind {
  const content = height - paddingTop - paddingBottom;
  if (v < paddingTop + 0.25 * content) return 'before';
  if (v > paddingTop + 0.75 * content) return 'after';
  return 'in';
}

export interface HoverTarget {
  id: string | null;
  kind: HoverKind | null;
}

const NOTHING: HoverTarget = { id: null, kind: null };

export function hoverTargetAt(store: RootStore, target: EventTarget | null, y: number): HoverTarget {
  const row = closestWithClass(target, VIEW.itemContainer);
  if (row !== null && row.dataset.id !== undefined) {
    const box = row.getBoundingClientRect();
    const style = getComputedStyle(row);
    const kind = rowZone(y - box.top, parseFloat(style.paddingTop) || 0, box.height, parseFloat(style.paddingBottom) || 0);
    return { id: row.dataset.id, kind };
  }
  const columnBox = closestWithClass(target, VIEW.column);
  const columnId = columnBox?.dataset.id;
  if (columnBox === null || columnId === undefined) return NOTHING;
  const column = store.columns.getColumnById(columnId);
  if (column === undefined) return NOTHING;
  if (y - columnBox.getBoundingClientRect().top < COLUMN_TOP_ZONE_PX) {
    const first = column.getFirstItem();
    return first === undefined ? NOTHING : { id: first.item.id, kind: 'before' };
  }
  const last = column.getLastItem();
  return last === undefined ? NOTHING : { id: last.item.id, kind: 'after' };
}
