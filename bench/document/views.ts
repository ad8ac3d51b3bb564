// The columns view's reactions without the drawing: one reaction for the
// strip of shown columns, one per shown column (its rows) and one per drawn
// row (what the row reads: its state, text, mark, key and progress), mounted
// and unmounted as the views are. A column draws its rows as the view does: a
// window's worth at once, the rest a batch per later turn, and at once every
// row up to the last one the user is on. Attached to a store, the reactions
// keep the column model cached as the mounted views do, count how often a
// change makes each of them run again (once at most per bulk step when it is
// batched) and the time spent in them. A step that shows a long column
// anew draws its first rows; the rest follow after it, as on screen.
import { autorun, observable, runInAction, untracked, type IReactionDisposer } from 'mobx';
import type { Column, ColumnItem } from '../../interface/core/columns';
import type { RootStore } from '../../interface/core/root-store';
import { rowsInUse } from '../../interface/views/columns/farRows';
import { firstRows, FIRST_STEP_ROWS } from '../../interface/views/columns/useRowBudget';

export interface ViewsWatch {
  /** The most runs any one reaction made since the watch began, its first run not counted. */
  mostRuns(): number;
  /** All reactions' runs since the watch began, first runs not counted. */
  totalRuns(): number;
  /** Time spent in the reactions since the watch began, in ms. */
  spentMs(): number;
  stop(): void;
}

/** Mounts the views on the store and lets every shown column draw all its rows, as the program's would before the user acts. */
export async function watchViews(store: RootStore): Promise<ViewsWatch> {
  const runs = new Map<object, number>();
  let spent = 0;
  const count = (key: object) => runs.set(key, (runs.get(key) ?? -1) + 1);
  /** A reaction's body, timed. */
  const timed = (body: () => void) => () => {
    const start = performance.now();
    body();
    spent += performance.now() - start;
  };
  const columns = new Map<Column, () => void>();
  const rows = new Map<ColumnItem, IReactionDisposer>();
  const timers = new Set<ReturnType<typeof setTimeout>>();

  const mountRow = (row: ColumnItem) =>
    autorun(
      timed(() => {
        count(row);
        const item = row.item;
        void row.state;
        void item.text;
        void item.finished;
        void item.position;
        if (row.hasChildren) void item.progression;
      }),
    );

  const mountColumn = (column: Column) => {
    const mine = new Set<ColumnItem>();
    const first = untracked(() => column.columnItems.length);
    const drawn = observable.box(first <= firstRows() ? Infinity : firstRows());
    let step: ReturnType<typeof setTimeout> | undefined;
    const stop = autorun(
      timed(() => {
        count(column);
        void column.parentItem;
        void column.disabled;
        const all = column.columnItems;
        const used = new Set(rowsInUse(store.ui));
        let needed = 0;
        for (let index = all.length - 1; index >= 0 && needed === 0; index--) if (used.has(all[index].item.id)) needed = index + 1;
        const budget = drawn.get();
        const shown = new Set(budget === Infinity ? all : all.slice(0, Math.max(budget, needed)));
        untracked(() => {
          for (const row of mine) if (!shown.has(row)) (rows.get(row)?.(), rows.delete(row), mine.delete(row));
          for (const row of shown) if (!mine.has(row)) (mine.add(row), rows.set(row, mountRow(row)));
        });
        if (budget === Infinity || step !== undefined) return;
        step = setTimeout(() => {
          timers.delete(step!);
          step = undefined;
          runInAction(() => drawn.set(budget + FIRST_STEP_ROWS >= all.length ? Infinity : budget + FIRST_STEP_ROWS));
        }, 0);
        timers.add(step);
      }),
    );
    return () => {
      stop();
      if (step !== undefined) (clearTimeout(step), timers.delete(step));
      for (const row of mine) (rows.get(row)?.(), rows.delete(row));
    };
  };

  const stripKey = {};
  const strip = autorun(
    timed(() => {
      count(stripKey);
      const { ui } = store;
      void ui.context;
      void ui.columnOffset;
      const shown = new Set(store.columns.allColumns);
      untracked(() => {
        for (const [column, unmount] of columns) if (!shown.has(column)) (unmount(), columns.delete(column));
        for (const column of shown) if (!columns.has(column)) columns.set(column, mountColumn(column));
      });
    }),
  );
  while (timers.size > 0) await new Promise((resolve) => setTimeout(resolve, 0));
  // Counting starts now: the runs above were the mounting and the drawing.
  for (const key of runs.keys()) runs.set(key, 0);
  spent = 0;
  const counted = () => [...runs.values()].map((n) => Math.max(0, n));
  return {
    mostRuns: () => Math.max(0, ...counted()),
    totalRuns: () => counted().reduce((sum, n) => sum + n, 0),
    spentMs: () => spent,
    stop: () => {
      strip();
      for (const unmount of columns.values()) unmount();
      for (const timer of timers) clearTimeout(timer);
    },
  };
}
