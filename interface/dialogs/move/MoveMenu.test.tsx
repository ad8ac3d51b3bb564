import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { MoveMenu } from './MoveMenu';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const DOC = [
  record('Alpha', 'root', 'a0'),
  record('Beta', 'root', 'a1'),
  record('Gamma', 'Beta', 'a0', { text: 'Beta child' }),
  record('Gone', 'trash', 'a0'),
];

function openPicker(mode: 'move' | 'restore', ids: string[]) {
  const store = storeWith(DOC);
  if (mode === 'move') store.ui.selectedItem(ids);
  else store.ui.restoreItems.replace(ids);
  render(
    <RootStoreProvider store={store}>
      <MoveMenu />
    </RootStoreProvider>,
  );
  act(() => store.ui.setMoveMenu({ isOpen: true, mode }));
  const input = screen.getByPlaceholderText('Search destination...');
  const press = (key: string) => act(() => void fireEvent.keyDown(input, { key, code: key }));
  const type = (text: string) => act(() => void fireEvent.change(input, { target: { value: text } }));
  const rowTexts = () => [...document.querySelectorAll('.tree-row')].map((row) => row.textContent);
  const highlighted = () => document.querySelector('.tree-row[data-highlighted]')?.textContent;
  return { store, press, type, rowTexts, highlighted };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('move picker', () => {
  it('offers every destination but the moved item, and moves on Enter after closing', async () => {
    const { store, press, rowTexts, highlighted } = openPicker('move', [id('Alpha')]);
    expect(screen.getByText('Move Items')).toBeTruthy();
    expect(screen.getByText('Choose a new location for "Alpha"')).toBeTruthy();
    expect(rowTexts()).toEqual(['Root', 'Beta', 'Beta child']);
    press('ArrowDown');
    press('ArrowDown');
    press('ArrowDown');
    expect(highlighted()).toBe('Beta child');
    press('Enter');
    expect(store.ui.moveMenu).toEqual({ isOpen: false });
    expect(store.pool.getItemById(id('Alpha'))!.parent_id).toBe('root');
    await settle();
    expect(store.pool.getItemById(id('Alpha'))!.parent_id).toBe(id('Gamma'));
    expect([...store.ui.selection]).toEqual([id('Alpha')]);
  });

  it('keeps the keys\' highlight under a resting pointer; a moved pointer takes it', () => {
    const { press, highlighted } = openPicker('move', [id('Alpha')]);
    const row = (text: string) => [...document.querySelectorAll('.tree-row')].find((r) => r.textContent === text)!;
    const point = (text: string, x: number) => act(() => void fireEvent.pointerMove(row(text), { clientX: x, clientY: 40 }));
    point('Root', 10);
    press('ArrowDown');
    press('ArrowDown');
    expect(highlighted()).toBe('Beta child');
    // The list scrolled: another row slid under the pointer, which stayed where it was.
    point('Beta', 10);
    expect(highlighted()).toBe('Beta child');
    point('Beta', 11);
    expect(highlighted()).toBe('Beta');
  });

  it('highlights the first match while typing; with no match Enter does nothing', async () => {
    const { store, press, type, rowTexts, highlighted } = openPicker('move', [id('Alpha')]);
    type('CHILD');
    expect(rowTexts()).toEqual(['Root', 'Beta', 'Beta child']);
    expect(highlighted()).toBe('Beta child');
    type('zzz');
    expect(screen.getByText('No items found')).toBeTruthy();
    press('Enter');
    await settle();
    expect(store.ui.moveMenu.isOpen).toBe(true);
    press('Escape');
    expect(store.ui.moveMenu).toEqual({ isOpen: false });
  });

  it('restores to the chosen row and empties the restore list', async () => {
    const { store, press, rowTexts } = openPicker('restore', [id('Gone')]);
    expect(screen.getByText('Restore Items')).toBeTruthy();
    expect(screen.getByText('Choose where to restore "Gone"')).toBeTruthy();
    expect(rowTexts()).toEqual(['Root', 'Alpha', 'Beta', 'Beta child']);
    press('Enter');
    expect(store.ui.restoreItems).toHaveLength(0);
    await settle();
    expect(store.pool.getItemsByParentId('root').map((item) => item.text)).toEqual(['Alpha', 'Beta', 'Gone']);
  });
});
