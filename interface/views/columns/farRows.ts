// Rows far above or below a long column's view are taken out of layout
// (`data-far`, display: none) and drawn as empty boxes (`DrawnRows`), so the
// engine lays out and paints, and the page keeps the parts of, only the rows
// near the view. The space of each run of such rows is kept as the margin of
// the next shown row (or the list's bottom padding), so positions and
// scrolling stay as they were.
import { action, computed, makeObservable, observable, reaction } from 'mobx';
import type { RowState } from '../../core/row-state';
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

/** The states of rows that may be drawn empty; the others draw beyond their box or are in use. */
const STATES_THAT_MAY_BE_EMPTY: ReadonlySet<RowState> = new Set(['none', 'can-editing', 'dragging']);

/**
 * Which rows of one column draw their content. In a short column every row does; in a long
 * one, the rows `FarRows` finds near the view, the rows in use, and until its first look the
 * leading rows given.
 */
export class DrawnRows {
  private readonly near = observable.map<string, true>({}, { deep: false });

  constructor(
    private readonly total: () => number,
    leading: readonly string[] = [],
  ) {
    for (const id of leading) this.near.set(id, true);
    makeObservable(this, { long: computed });
  }

  /** Whether the column is long enough to draw far rows empty (observed by every row: it changes seldom). */
  get long(): boolean {
    return this.total() >= FAR_ROWS_FROM;
  }

  /** Whether the row draws its content (tracked per row). */
  drawn(id: string, state: RowState): boolean {
    return !STATES_THAT_MAY_BE_EMPTY.has(state) || !this.long || this.near.has(id);
  }

  /** The rows that draw their content from now on, in place of the ones before. */
  readonly setNear = action((ids: ReadonlySet<string>) => {
    for (const id of [...this.near.keys()]) if (!ids.has(id)) this.near.delete(id);
    for (const id of ids) if (!this.near.has(id)) this.near.set(id, true);
  });
}

/** An empty row: its content is not drawn (see `DrawnRows`). */
const isEmpty = (row: HTMLElement) => row.firstElementChild === null;

export class FarRows {
  private readonly heights = new Map<string, number>();
  private frame = 0;
  private active = false;
  private readonly stop: () => void;

  constructor(
    private readonly list: HTMLElement,
    private readonly ui: UiState,
    private readonly drawn: DrawnRows,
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
  static ref(ui: UiState, drawn: DrawnRows): (list: HTMLElement | null) => () => void {
    return (list) => {
      const far = list === null ? null : new FarRows(list, ui, drawn);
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
    if (viewport === null || !this.drawn.long) {
      if (this.active) this.showAll();
      return;
    }
    this.active = true;
    for (const row of rows) {
      const id = row.dataset.id;
      if (id !== undefined && row.dataset.far === undefined && !isEmpty(row)) this.heights.set(id, row.offsetHeight);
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
    const nearIds = new Set<string>();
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
      nearIds.add(id);
      if (row.dataset.far !== undefined) delete row.dataset.far;
      const margin = skipped > 0 ? `${skipped}px` : '';
      if (row.style.marginTop !== margin) row.style.marginTop = margin;
      skipped = 0;
    }
    const bottom = skipped > 0 ? `${skipped}px` : '';
    if (list.style.paddingBottom !== bottom) list.style.paddingBottom = bottom;
    this.drawn.setNear(nearIds);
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
