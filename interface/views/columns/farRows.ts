// Rows far above or below a long column's view are taken out of layout
// (`data-far`, display: none) while their components stay mounted, so the
// engine lays out and paints only the rows near the view. The space of each
// run of such rows is kept as the margin of the next shown row (or the
// list's bottom padding), so positions and scrolling stay as they were.
import { reaction } from 'mobx';
import type { UiState } from '../../core/ui-state';
import { ROW_MIN_HEIGHT } from './useRowBudget';

/** Columns with fewer rows are left alone. */
export const FAR_ROWS_FROM = 150;
/** Rows within this many view heights above or below the view stay laid out. */
const NEAR_VIEWS = 1.5;

/** The ids of the rows the user is on: the selected, edited and opened ones. */
export function rowsInUse(ui: UiState): string[] {
  const ids = [...ui.selection, ...ui.path];
  if (ui.editingItemId !== null) ids.push(ui.editingItemId);
  return ids;
}

export class FarRows {
  private readonly heights = new Map<string, number>();
  private frame = 0;
  private active = false;
  private readonly stop: () => void;

  constructor(
    private readonly list: HTMLElement,
    private readonly ui: UiState,
  ) {
    const viewport = list.parentElement;
    const schedule = () => this.schedule();
    viewport?.addEventListener('scroll', schedule, { passive: true });
    const resized = new ResizeObserver(schedule);
    if (viewport) resized.observe(viewport);
    const mutated = new MutationObserver(schedule);
    mutated.observe(list, { childList: true });
    const moved = reaction(() => rowsInUse(ui).join(' '), schedule);
    this.schedule();
    this.stop = () => {
      viewport?.removeEventListener('scroll', schedule);
      resized.disconnect();
      mutated.disconnect();
      moved();
      cancelAnimationFrame(this.frame);
    };
  }

  dispose(): void {
    this.stop();
  }

  /** A callback ref for a column's row list. */
  static ref(ui: UiState): (list: HTMLElement | null) => () => void {
    return (list) => {
      const far = list === null ? null : new FarRows(list, ui);
      return () => far?.dispose();
    };
  }

  private schedule(): void {
    if (this.frame !== 0) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.update();
    });
  }

  /** Measures the rows laid out now, then decides from the heights which rows stay laid out. */
  update(): void {
    const list = this.list;
    const viewport = list.parentElement;
    const rows = list.children as HTMLCollectionOf<HTMLElement>;
    if (viewport === null || rows.length < FAR_ROWS_FROM) {
      if (this.active) this.showAll();
      return;
    }
    this.active = true;
    for (const row of rows) {
      const id = row.dataset.id;
      if (id !== undefined && row.dataset.far === undefined) this.heights.set(id, row.offsetHeight);
    }
    // The view in the list's own coordinates.
    const start = viewport.scrollTop - (list.getBoundingClientRect().top - viewport.getBoundingClientRect().top + viewport.scrollTop);
    const near = viewport.clientHeight * NEAR_VIEWS;
    const from = start - near;
    const to = start + viewport.clientHeight + near;
    // The rows in use and the rows beside them, which the arrow keys move to, are never taken out.
    const inUse = new Set(rowsInUse(this.ui));
    const keep = new Set<number>();
    for (let index = 0; index < rows.length; index++) {
      if (inUse.has(rows[index].dataset.id ?? '')) keep.add(index - 1).add(index).add(index + 1);
    }
    let top = 0;
    let skipped = 0;
    for (let index = 0; index < rows.length; index++) {
      const row = rows[index];
      const id = row.dataset.id ?? '';
      const height = this.heights.get(id) ?? ROW_MIN_HEIGHT;
      const far = (top + height < from || top > to) && !keep.has(index);
      top += height;
      if (far) {
        if (row.dataset.far === undefined) row.dataset.far = '';
        skipped += height;
        continue;
      }
      if (row.dataset.far !== undefined) delete row.dataset.far;
      const margin = skipped > 0 ? `${skipped}px` : '';
      if (row.style.marginTop !== margin) row.style.marginTop = margin;
      skipped = 0;
    }
    const bottom = skipped > 0 ? `${skipped}px` : '';
    if (list.style.paddingBottom !== bottom) list.style.paddingBottom = bottom;
  }

  private showAll(): void {
    this.active = false;
    for (const row of this.list.children as HTMLCollectionOf<HTMLElement>) {
      delete row.dataset.far;
      row.style.marginTop = '';
    }
    this.list.style.paddingBottom = '';
  }
}
