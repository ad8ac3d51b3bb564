import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { change, id, record, storeWith } from '../../core/testing/fixtures';
import type { RootStore } from '../../core/root-store';
import { activeItemsSnapshot, taskCandidates } from '../shared/task-candidates';
import { CommandMenu } from './CommandMenu';
import { COMMAND_MENU_ENTRIES } from './entries';
import { commandMenuResults } from './menu-results';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const DOC = [
  record('Alpha', 'root', 'a0', { text: 'Alpha move plan' }),
  record('Beta', 'root', 'a1'),
  record('Gamma', 'Beta', 'a0', { text: 'Gamma target', finished: true }),
  record('Delta', 'Beta', 'a1', { text: 'target practice ' }),
];

function openMenu(store: RootStore) {
  render(
    <RootStoreProvider store={store}>
      <CommandMenu />
    </RootStoreProvider>,
  );
  act(() => store.ui.setCommandMenu({ isOpen: true }));
  // The field is drawn anew each time the menu opens.
  const input = () => screen.getByPlaceholderText('Type a command or search...');
  const press = (key: string, init: Partial<KeyboardEventInit> = {}) => act(() => void fireEvent.keyDown(input(), { key, code: key, ...init }));
  const type = (text: string) => act(() => void fireEvent.change(input(), { target: { value: text } }));
  const rows = (kind?: string) =>
    [...document.querySelectorAll<HTMLElement>(`.command-menu__row${kind ? `[data-kind=${kind}]` : ''}`)].map((row) => row.getAttribute('aria-label'));
  const headers = () => [...document.querySelectorAll('.kit-section-header')].map((h) => h.textContent);
  const highlighted = () => document.querySelector('.command-menu__row[data-highlighted]')?.getAttribute('aria-label');
  const marks = () => [...document.querySelectorAll('.command-menu__row mark')].map((m) => m.textContent);
  return { press, type, rows, headers, highlighted, marks };
}

/** The menu's lists for a query, as the open menu computes them. */
function resultsOf(store: RootStore, query: string) {
  return commandMenuResults(query, {
    entries: COMMAND_MENU_ENTRIES,
    appContext: store.ui.appContext,
    candidates: taskCandidates(activeItemsSnapshot(store.pool), query),
    exists: (item) => store.pool.getItemById(item.id) === item,
    recentFiles: store.configuration.get('recentFiles'),
  });
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

let errors: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  errors = vi.spyOn(console, 'error');
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('command menu', () => {
  it.each([
    ['selection', 38],
    ['none', 16],
    ['nofile', 4],
  ] as const)('lists the commands of %s (%i), then every recent file', (mode, count) => {
    const files = ['/docs/one.qvn', '/work/two.qvn'];
    const store = storeWith(DOC, mode === 'nofile' ? null : '/docs/test.qvn');
    store.configuration.set('recentFiles', files);
    if (mode === 'selection') store.ui.selectedItem(id('Alpha'));
    const listed = resultsOf(store, '');
    expect(listed.commands).toHaveLength(count);
    expect(listed.tasks).toEqual([]);
    expect(listed.rows.map((row) => row.index)).toEqual([...listed.rows.keys()]);
    if (mode !== 'nofile') return;
    const { rows, headers } = openMenu(store);
    expect(rows()).toEqual(['New File', 'New from Template', 'Open File', 'Clear Recent Files', ...files]);
    expect(headers()).toEqual(['Commands', 'Recent Files']);
  });

  it('ranks labels that start with the query before those that contain it, then the tasks', () => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('Alpha'));
    const { type, rows, headers, marks, highlighted, press } = openMenu(store);
    press('ArrowDown');
    type('move');
    expect(highlighted()).toBe('Move To ...');
    expect(rows('command')).toEqual([
      'Move To ...',
      'Move Up',
      'Move Down',
      'Move to First Position',
      'Move to Last Position',
      'Remove Empty Items',
    ]);
    expect(rows('task')).toEqual(['Alpha move plan']);
    expect(headers()).toEqual(['Commands', 'Tasks']);
    expect(marks().slice(0, 6)).toEqual(['Move', 'Move', 'Move', 'Move', 'Move', 'move']);
  });

  it('shows tasks without their header when no command matches; a blank query shows only the files, without header', () => {
    const store = storeWith(DOC);
    store.configuration.set('recentFiles', ['/docs/target.qvn']);
    const { type, rows, headers } = openMenu(store);
    type('target');
    expect(rows('command')).toEqual([]);
    expect(rows('task')).toEqual(['target practice ', 'Gamma target']);
    expect(rows('recent-file')).toEqual(['/docs/target.qvn']);
    expect(headers()).toEqual(['Recent Files']);
    type('target ');
    expect(rows('task')).toEqual(['target practice ']);
    type('Gamma target ');
    expect(rows('task')).toEqual([]);
    type('   ');
    expect(rows()).toEqual(['/docs/target.qvn']);
    expect(headers()).toEqual([]);
  });

  it.each([
    ['cafe', 'Café au lait', 'Café'],
    ['zoe', 'Chez Zoé', 'Zoé'],
    ['lodz', 'Trip to Łódź', 'Łódź'],
    ['resume', 'Send the résumé', 'résumé'],
    ['RÉSUMÉ', 'resume draft', 'resume'],
  ])('finds "%s" in "%s", accents folded, and marks "%s"', (query, text, marked) => {
    const store = storeWith([record('Other', 'root', 'a0', { text: 'Other' }), record('Hit', 'root', 'a1', { text })]);
    const { type, rows, marks } = openMenu(store);
    type(query);
    expect(rows('task')).toEqual([text]);
    expect(marks()).toEqual([marked]);
  });

  it('takes the first 100 tasks of the recursive order as candidates, and drops removed ones', () => {
    // The recursive order lists both top items before the children of the first.
    const records = [record('Top', 'root', 'a0', { text: 'Top task' }), record('Other', 'root', 'a1', { text: 'Other task' })];
    for (let n = 0; n < 120; n++) records.push(record(`k${n.toString().padStart(3, '0')}`, 'Top', `c${n.toString().padStart(3, '0')}`, { text: `child task ${n}` }));
    const store = storeWith(records);
    const found = resultsOf(store, 'task').tasks.map((task) => task.item.text);
    expect(found).toHaveLength(100);
    expect(found.slice(0, 3)).toEqual(['Top task', 'Other task', 'child task 0']);
    expect(found[99]).toBe('child task 97');

    // While the menu is open, an item that goes drops out of the rows.
    const { type, rows } = openMenu(store);
    type('task');
    expect(rows('task').slice(0, 2)).toEqual(['Top task', 'Other task']);
    act(() => change(store, (s) => s.pool.removeItemById(id('Other'))));
    expect(rows('task').slice(0, 2)).toEqual(['Top task', 'child task 0']);
  });

  it('moves with the arrows and Tab within the ends; Enter on an empty list does nothing; Escape closes', async () => {
    const store = storeWith(DOC);
    const { type, press, highlighted } = openMenu(store);
    type('toggle');
    expect(highlighted()).toBe('Toggle Help');
    press('ArrowUp');
    expect(highlighted()).toBe('Toggle Help');
    press('Tab');
    press('Unidentified', { code: 'Tab', shiftKey: true });
    press('Tab');
    expect(highlighted()).toBe('Toggle Column Headers');
    for (let n = 0; n < 10; n++) press('ArrowDown');
    expect(highlighted()).toBe('Toggle Footer');
    type('zzzz');
    expect(screen.getByText('No results found')).toBeTruthy();
    press('Enter');
    await settle();
    expect(store.ui.commandMenu.isOpen).toBe(true);
    press('Escape');
    expect(store.ui.commandMenu.isOpen).toBe(false);
  });

  it('closes first and runs the chosen command on the next turn; an unbuilt one changes nothing', async () => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('Alpha'));
    const { type, press } = openMenu(store);
    type('toggle column headers');
    press('Enter');
    expect(store.ui.commandMenu.isOpen).toBe(false);
    expect(store.configuration.get('hideColumnHeaders')).toBe(false);
    await settle();
    expect(store.configuration.get('hideColumnHeaders')).toBe(true);

    act(() => store.ui.setCommandMenu({ isOpen: true }));
    type('print current selection');
    press('Enter');
    await settle();
    expect(store.ui.commandMenu.isOpen).toBe(false);
    expect(store.ui.printDialog.isOpen).toBe(false);
    expect(store.ui.context).toBe('selection');
    expect(errors).not.toHaveBeenCalled();
  });

  it('selects a chosen task alone and opens its path', async () => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('Alpha'));
    const { type, press } = openMenu(store);
    type('gamma');
    press('ArrowDown');
    press('Enter');
    await settle();
    expect([...store.ui.selection]).toEqual([id('Gamma')]);
    expect([...store.ui.path]).toEqual([id('Beta'), id('Gamma')]);
  });

  it('answers long, control and emoji queries with rows or the empty state', () => {
    const store = storeWith([...DOC, record('Party', 'root', 'a2', { text: '🎉 Party time' })]);
    const { type, rows } = openMenu(store);
    for (const query of ['x'.repeat(10_000), '\u0000\u0007\u001b', '\u0301', '🎉']) {
      type(query);
      expect(rows().length > 0 || screen.queryByText('No results found') !== null).toBe(true);
    }
    expect(rows('task')).toEqual(['🎉 Party time']);
    expect(errors).not.toHaveBeenCalled();
  });
});
