import { runInAction } from 'mobx';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { storeWith } from '../../core/testing/fixtures';
import { DrawnRows, FAR_ROWS_FROM, FarRows } from './farRows';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const ROW = 35;
const VIEW = 700;

/** A viewport of 700 px over a list of rows of 35 px each; happy-dom lays nothing out, so the boxes are given. */
function column(count: number, scrollTop: number) {
  const viewport = document.createElement('div');
  const list = document.createElement('div');
  viewport.append(list);
  document.body.append(viewport);
  for (let index = 0; index < count; index++) {
    const row = document.createElement('div');
    row.dataset.id = `row${index}`;
    row.append(document.createElement('div'));
    Object.defineProperty(row, 'offsetHeight', { get: () => ROW, configurable: true });
    list.append(row);
  }
  Object.defineProperty(viewport, 'clientHeight', { get: () => VIEW });
  viewport.scrollTop = scrollTop;
  Object.defineProperty(viewport, 'scrollTop', { get: () => scrollTop });
  viewport.getBoundingClientRect = () => new DOMRect(0, 0, 400, VIEW);
  list.getBoundingClientRect = () => new DOMRect(0, -scrollTop, 400, count * ROW);
  const rows = [...list.children] as HTMLElement[];
  const shown = () => rows.flatMap((row, index) => (row.dataset.far === undefined ? [index] : []));
  const drawn = new DrawnRows(() => list.children.length);
  return { viewport, list, rows, shown, drawn };
}

afterEach(() => {
  document.body.innerHTML = '';
  fakeHost.reset();
});

describe('rows far from a long column\'s view', () => {
  it('are taken out of layout, their space kept by the next shown row and the list', () => {
    const { list, rows, shown, drawn } = column(1000, 10000);
    const far = new FarRows(list, storeWith([]).ui, drawn);
    far.update();
    // The view holds rows 285 to 305; what lies within 1.5 views (1,050 px) above and below stays laid out.
    expect(shown()[0]).toBe(255);
    expect(shown().at(-1)).toBe(335);
    expect(shown()).toHaveLength(81);
    expect(rows[255].style.marginTop).toBe(`${255 * ROW}px`);
    expect(rows[256].style.marginTop).toBe('');
    expect(list.style.paddingBottom).toBe(`${(1000 - 336) * ROW}px`);
    // Only the rows laid out draw their content, and any row in use does.
    expect([254, 255, 335, 336].map((index) => drawn.drawn(`row${index}`, 'none'))).toEqual([false, true, true, false]);
    expect(drawn.drawn('row0', 'selected')).toBe(true);
    far.dispose();
  });

  it('keep the rows the user is on and the rows beside them, each at its place', () => {
    const store = storeWith([]);
    const { list, rows, shown, drawn } = column(1000, 0);
    runInAction(() => store.ui.selection.replace(['row900']));
    const far = new FarRows(list, store.ui, drawn);
    far.update();
    expect(shown().slice(-3)).toEqual([899, 900, 901]);
    expect(rows[899].style.marginTop).toBe(`${(899 - shown().at(-4)! - 1) * ROW}px`);
    expect(rows[900].style.marginTop).toBe('');
    expect(list.style.paddingBottom).toBe(`${98 * ROW}px`);
    far.dispose();
  });

  it('are all shown again once the column is short', () => {
    const { list, rows, shown, drawn } = column(FAR_ROWS_FROM, 3000);
    const far = new FarRows(list, storeWith([]).ui, drawn);
    far.update();
    expect(shown().length).toBeLessThan(FAR_ROWS_FROM);
    expect(drawn.drawn('row0', 'none')).toBe(false);
    rows.slice(1).forEach((row) => row.remove());
    far.update();
    expect(drawn.drawn('row0', 'none')).toBe(true);
    expect(rows[0].dataset.far).toBeUndefined();
    expect(rows[0].style.marginTop).toBe('');
    expect(list.style.paddingBottom).toBe('');
    far.dispose();
  });

  it('draw the leading rows given until the first look, and their measured heights after it', () => {
    const { list, rows, shown, drawn } = column(1000, 0);
    const leading = new DrawnRows(() => 1000, ['row0', 'row1']);
    expect([0, 1, 2].map((index) => leading.drawn(`row${index}`, 'none'))).toEqual([true, true, false]);
    // Rows drawn empty are not measured: row 1 at 700 px shifts the rows after it, an empty row 2 does not.
    Object.defineProperty(rows[1], 'offsetHeight', { get: () => 700 });
    rows[2].replaceChildren();
    Object.defineProperty(rows[2], 'offsetHeight', { get: () => 0 });
    const far = new FarRows(list, storeWith([]).ui, drawn);
    far.update();
    // 1,750 px (the view and 1.5 views below it) hold rows 0, 1 (700 px) and 30 rows of 35 px more.
    expect(shown().at(-1)).toBe(31);
    far.dispose();
  });
});
