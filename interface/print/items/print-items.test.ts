import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { MarkPrintedAsFinishedCommand } from './mark-printed-as-finished';
import { PrintDataService, type PrintRequest } from './print-data-service';
import type { PrintItem } from './print-item';
import { countPrintLines } from './print-lines';
import { MAX_PRINT_ITEMS, type PrintOption } from './print-options';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());
afterEach(() => vi.restoreAllMocks());

// A { a1, B { b1 }, C { D { d1 } }, e1 (finished) }, F (finished) { f1 }, G { H { h1 } }, x0, x1 (finished)
const TREE = [
  record('A', 'root', 'a0'),
  record('a1', 'A', 'a0'),
  record('B', 'A', 'a1'),
  record('b1', 'B', 'a0'),
  record('C', 'A', 'a2'),
  record('D', 'C', 'a0'),
  record('d1', 'D', 'a0'),
  record('e1', 'A', 'a3', { finished: true }),
  record('F', 'root', 'a1', { finished: true }),
  record('f1', 'F', 'a0'),
  record('G', 'root', 'a2'),
  record('H', 'G', 'a0'),
  record('h1', 'H', 'a0'),
  record('x0', 'root', 'a3'),
  record('x1', 'root', 'a4', { finished: true }),
];

/** Tickets as "title[checklist]<breadcrumb>" for short comparisons. */
const brief = (tickets: readonly PrintItem[]) =>
  tickets.map((t) => `${t.title}${t.checklist.length ? `[${t.checklist.join(',')}]` : ''}${t.breadcrumb.length ? `<${t.breadcrumb.join('>')}>` : ''}`);

function generate(store: RootStore, fields: Partial<PrintRequest> & { names: string[] }): PrintItem[] {
  const { names, ...rest } = fields;
  return new PrintDataService(store).generatePrintItems({
    printOption: 'individual',
    includeBreadcrumb: false,
    includeFinishedTasks: false,
    itemIds: names.map(id),
    ...rest,
  });
}

describe('PrintDataService.generatePrintItems', () => {
  const cases: [string, PrintOption | string, string[], boolean, boolean, string[]][] = [
    // name, option, selection, breadcrumb, finished included, tickets
    ['individual skips folders', 'individual', ['A', 'G', 'x0', 'x1'], false, false, ['x0']],
    ['individual on a column of folders', 'individual', ['A', 'F', 'G'], false, false, []],
    ['individual keeps finished tasks when asked', 'individual', ['x1', 'x0'], false, true, ['x0', 'x1']],
    ['recursive leaves in depth-first order', 'individual_recursive', ['A'], false, true, ['a1', 'b1', 'd1', 'e1']],
    ['recursive leaves with breadcrumbs', 'individual_recursive', ['G', 'A'], true, false, ['a1<A>', 'b1<A>B>', 'd1<A>C>D>', 'h1<G>H>']],
    ['folder or task: leaf children only', 'folder_or_task', ['A', 'G', 'x0'], false, false, ['A[a1,e1]', 'x0']],
    ['folder or task: a finished folder loses its ticket', 'folder_or_task', ['F', 'x0'], false, false, ['x0']],
    ['folder or task: a finished folder kept when asked', 'folder_or_task', ['F'], false, true, ['F[f1]']],
    ['recursive folders before their sub-folders', 'folder_or_task_recursive', ['A'], false, false, ['A[a1,e1]', 'B[b1]', 'D[d1]']],
    ['recursive folders with breadcrumbs', 'folder_or_task_recursive', ['G'], true, false, ['H[h1]<G>']],
    ['an unknown option gives nothing', 'pdf', ['x0'], false, false, []],
    ['unknown ids are dropped', 'individual', ['gone', 'x0'], false, false, ['x0']],
  ];
  it.each(cases)('%s', (_name, printOption, names, includeBreadcrumb, includeFinishedTasks, expected) => {
    const store = storeWith(TREE);
    expect(brief(generate(store, { printOption, names, includeBreadcrumb, includeFinishedTasks }))).toEqual(expected);
  });

  it('orders the first level by position, whatever the request order, and carries the item ids', () => {
    const store = storeWith([record('p2', 'root', 'a2'), record('p0', 'root', 'a0'), record('p1', 'root', 'a1')]);
    const tickets = generate(store, { names: ['p2', 'p0', 'p1'] });
    expect(tickets.map((t) => t.id)).toEqual([id('p0'), id('p1'), id('p2')]);
  });

  it('stops the whole walk at the cap; finished tickets count toward it', () => {
    const leaves = Array.from({ length: 1500 }, (_, n) =>
      record(`l${String(n).padStart(4, '0')}`, 'root', `a${String(n).padStart(4, '0')}`, { finished: n % 100 === 7 }),
    );
    const store = storeWith(leaves);
    const lookups = vi.spyOn(store.pool, 'getItemById');
    const tickets = generate(store, { names: leaves.map((l) => l.text) });
    expect(tickets).toHaveLength(MAX_PRINT_ITEMS - 10);
    expect(tickets.at(-1)!.title).toBe('l0999');
    // After the first-level lookups, the walk never examines the 1001st leaf.
    const walked = lookups.mock.calls.slice(1500).map(([key]) => key);
    expect(walked).not.toContain(id('l1000'));
    expect(walked).toContain(id('l0999'));
  });

  it('stops a recursive walk at the cap inside a deep level', () => {
    const rows = [record('top', 'root', 'a0')];
    const key = (n: number) => String(n).padStart(2, '0');
    for (let f = 0; f < 12; f++) {
      rows.push(record(`f${key(f)}`, 'top', `a${key(f)}`));
      for (let n = 0; n < 100; n++) rows.push(record(`f${key(f)}n${key(n)}`, `f${key(f)}`, `a${key(n)}`));
    }
    const tickets = generate(storeWith(rows), { printOption: 'individual_recursive', names: ['top'] });
    expect(tickets).toHaveLength(MAX_PRINT_ITEMS);
    expect(tickets.at(-1)!.title).toBe('f09n99');
  });

  it('ends on a parent cycle of a damaged file', () => {
    // P and Q are each other's parent; R is a leaf under Q.
    const store = storeWith([record('P', 'Q', 'a0'), record('Q', 'P', 'a0'), record('R', 'Q', 'a1')]);
    expect(brief(generate(store, { printOption: 'individual_recursive', names: ['P'], includeBreadcrumb: true }))).toEqual(['R<P>Q>']);
    expect(brief(generate(store, { printOption: 'folder_or_task_recursive', names: ['P'] }))).toEqual(['Q[R]']);
  });
});

describe('getBreadcrumb', () => {
  it('lists the ancestors outermost first, stopping at root, trash or a missing parent', () => {
    const store = storeWith([...TREE, record('T', 'trash', 'a0'), record('t1', 'T', 'a0'), record('o1', 'lost', 'a0')]);
    const service = new PrintDataService(store);
    expect(service.getBreadcrumb(id('A'))).toEqual([]);
    expect(service.getBreadcrumb(id('d1'))).toEqual(['A', 'C', 'D']);
    expect(service.getBreadcrumb(id('t1'))).toEqual(['T']);
    expect(service.getBreadcrumb(id('o1'))).toEqual([]);
    expect(service.getBreadcrumb('nothing')).toEqual([]);
  });
});

describe('countPrintLines', () => {
  it('counts titles, breadcrumb entries and checklist lines', () => {
    const tickets: PrintItem[] = [
      { title: 'a', breadcrumb: ['x', 'y'], checklist: ['1', '2', '3'] },
      { title: 'b', breadcrumb: [], checklist: [] },
    ];
    expect(countPrintLines(tickets)).toBe(7);
    expect(countPrintLines([])).toBe(0);
  });
});

describe('MarkPrintedAsFinishedCommand', () => {
  it('marks only the open items, as one undo step that restores them', () => {
    const store = storeWith([record('done', 'root', 'a0', { finished: true, finishedAt: '2025-02-02T00:00:00.000Z' }), record('open', 'root', 'a1')]);
    const command = new MarkPrintedAsFinishedCommand('MarkPrintedAsFinished', { itemIds: [id('done'), id('open'), id('gone')] });
    store.commands.executeCommand(command);
    const open = store.pool.getItemById(id('open'))!;
    expect(open.finished).toBe(true);
    expect(open.finishedAt).toBeInstanceOf(Date);
    expect(store.pool.getItemById(id('done'))!.finishedAt).toBe('2025-02-02T00:00:00.000Z');
    expect(store.transactions.undoStack).toHaveLength(1);
    expect(store.transactions.undoStack[0].trigger).toBe('MarkPrintedAsFinished');
    store.transactions.undo();
    expect(open.toPlain()).toMatchObject({ finished: false, finishedAt: null, updatedAt: '2025-01-01T00:00:00.000Z' });
  });

  it('does nothing outside the print dialog, a selection or no selection', () => {
    const store = storeWith([record('open', 'root', 'a0')]);
    store.ui.setSettingsDialog({ isOpen: true });
    store.commands.executeCommand(new MarkPrintedAsFinishedCommand('MarkPrintedAsFinished', { itemIds: [id('open')] }));
    expect(store.pool.getItemById(id('open'))!.finished).toBe(false);
  });
});
