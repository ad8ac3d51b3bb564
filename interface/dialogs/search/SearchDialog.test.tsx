import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { ItemRecord } from '../../core/item';
import { SearchDialog } from './SearchDialog';
import { searchTree } from './search-tree';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// Alpha { Beta { Gamma target } }, Delta, Echo
const DOC = [
  record('Alpha', 'root', 'a0'),
  record('Beta', 'Alpha', 'a0'),
  record('Gamma', 'Beta', 'a0', { text: 'Gamma target' }),
  record('Delta', 'root', 'a1'),
  record('Echo', 'root', 'a2', { text: '' }),
];

function openSearch(records: readonly ItemRecord[] = DOC) {
  const store = storeWith(records);
  render(
    <RootStoreProvider store={store}>
      <SearchDialog />
    </RootStoreProvider>,
  );
  act(() => store.ui.setSearchDialog({ isOpen: true }));
  const input = () => screen.getByPlaceholderText('Search tasks...');
  const press = (key: string) => act(() => void fireEvent.keyDown(input(), { key, code: key }));
  const type = (text: string) => act(() => void fireEvent.change(input(), { target: { value: text } }));
  const rows = () => [...document.querySelectorAll<HTMLElement>('.tree-row')].map((row) => `${row.dataset.level}:${row.textContent}`);
  const highlighted = () => document.querySelector('.tree-row[data-highlighted]')?.textContent;
  return { store, press, type, rows, highlighted };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('search dialog', () => {
  it('shows the outline depth first with nothing typed, a blank text as "empty"', () => {
    const { store, rows, highlighted } = openSearch();
    expect(screen.getByText('Search Tasks')).toBeTruthy();
    expect(rows()).toEqual(['0:Alpha', '1:Beta', '2:Gamma target', '0:Delta', '0:empty']);
    expect(highlighted()).toBe('Alpha');
    // Guide flags of levels 1 and on: Beta and Gamma are each the last child.
    expect(searchTree(store.pool, '').map((row) => [row.isLastAtLevel, row.hasChildren])).toEqual([
      [[], true],
      [[true], true],
      [[true, true], false],
      [[], false],
      [[], false],
    ]);
  });

  it('shows a deep match under its ancestors, highlighted, and lands on it', async () => {
    const { store, type, press, rows, highlighted } = openSearch();
    type('TARGET');
    expect(rows()).toEqual(['0:Alpha', '1:Beta', '2:Gamma target']);
    expect(highlighted()).toBe('Gamma target');
    press('ArrowDown');
    expect(highlighted()).toBe('Gamma target');
    press('Enter');
    expect(store.ui.searchDialog.isOpen).toBe(false);
    await settle();
    expect([...store.ui.selection]).toEqual([id('Gamma')]);
    expect([...store.ui.path]).toEqual([id('Alpha'), id('Beta'), id('Gamma')]);
  });

  it('finds a task written with accents by a query without them, and highlights it', () => {
    const { type, rows, highlighted } = openSearch([...DOC, record('Cafe', 'Beta', 'a1', { text: 'Café au lait' })]);
    type('cafe');
    expect(rows()).toEqual(['0:Alpha', '1:Beta', '2:Café au lait']);
    expect(highlighted()).toBe('Café au lait');
  });

  it('lets an ancestor shown for context be chosen', async () => {
    const { store, type, press, highlighted } = openSearch();
    type('target');
    press('ArrowUp');
    expect(highlighted()).toBe('Beta');
    press('Enter');
    await settle();
    expect([...store.ui.selection]).toEqual([id('Beta')]);
  });

  it('keeps the first 100 matches of the recursive order and their ancestors', () => {
    const records: ItemRecord[] = [record('Top', 'root', 'a0', { text: 'Top' }), record('Late', 'root', 'a1', { text: 'late hit' })];
    for (let n = 0; n < 120; n++) records.push(record(`k${n.toString().padStart(3, '0')}`, 'Top', `c${n.toString().padStart(3, '0')}`, { text: `hit ${n}` }));
    // The list draws only the rows near its visible part: read the tree itself.
    const shown = searchTree(storeWith(records).pool, 'hit').map((row) => `${row.level}:${row.text}`);
    expect(shown).toHaveLength(101);
    expect(shown.slice(0, 2)).toEqual(['0:Top', '1:hit 0']);
    expect(shown.at(-2)).toBe('1:hit 98');
    expect(shown.at(-1)).toBe('0:late hit');
  });

  it('says why the tree is empty; Enter then does nothing', async () => {
    const { store, type, press } = openSearch();
    type('nothing like it');
    expect(screen.getByText('No tasks found')).toBeTruthy();
    press('Enter');
    await settle();
    expect(store.ui.searchDialog.isOpen).toBe(true);
    press('Escape');
    expect(store.ui.searchDialog.isOpen).toBe(false);
    cleanup();
    openSearch([]);
    expect(screen.getByText('No tasks available')).toBeTruthy();
  });
});
