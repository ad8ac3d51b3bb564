import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { TrashMenu } from './TrashMenu';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// Trash: P { P1 }, Q; root: R
const DOC = [record('R', 'root', 'a0'), record('P', 'trash', 'a0'), record('P1', 'P', 'a0'), record('Q', 'trash', 'a1')];

function openTrash(records = DOC) {
  const store = storeWith(records);
  render(
    <RootStoreProvider store={store}>
      <TrashMenu />
    </RootStoreProvider>,
  );
  act(() => store.ui.setTrashMenu({ isOpen: true }));
  const press = (key: string, init: Partial<KeyboardEventInit> = {}) =>
    act(() => void fireEvent.keyDown(document.querySelector('.trash-dialog')!, { key, code: key, ...init }));
  const box = (name: string) => document.querySelector(`.tree-row[data-id="${id(name)}"] .tree-checkbox`) as HTMLElement;
  const state = (name: string) => [box(name).getAttribute('aria-checked'), box(name).getAttribute('aria-disabled')];
  const highlighted = () => document.querySelector('.tree-row[data-highlighted]')?.textContent;
  return { store, press, box, state, highlighted };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('trash menu', () => {
  it('shows the empty state and only Cancel for an empty trash', () => {
    openTrash([record('R')]);
    expect(screen.getByText('Trash is empty')).toBeTruthy();
    expect(screen.queryByText('Empty Trash')).toBeNull();
    expect(screen.queryByText('Restore Selected')).toBeNull();
    expect(screen.getByText('Cancel')).toBeTruthy();
  });

  it('checks a parent with its subtree disabled, and restores it through the picker', async () => {
    const { store, press, box, state } = openTrash();
    expect((screen.getByText('Restore Selected').closest('button') as HTMLButtonElement).disabled).toBe(true);
    press('ArrowDown');
    press(' ');
    expect(state('P')).toEqual(['true', 'false']);
    expect(state('P1')).toEqual(['true', 'true']);
    fireEvent.click(box('P1'));
    expect(state('P')).toEqual(['true', 'false']);
    fireEvent.click(box('Q'));
    press('Enter');
    expect(store.ui.trashMenu.isOpen).toBe(false);
    await settle();
    expect([...store.ui.restoreItems]).toEqual([id('P'), id('Q')]);
    expect(store.ui.moveMenu).toEqual({ isOpen: true, mode: 'restore' });
  });

  it('brings the menu back with its checks and highlight when the confirmation is cancelled', async () => {
    const { store, press, state, highlighted } = openTrash();
    press('ArrowDown');
    press('ArrowDown');
    press('ArrowDown');
    press(' ');
    press('Delete', { ctrlKey: true, shiftKey: true });
    expect(store.ui.trashMenu.isOpen).toBe(false);
    expect(store.ui.context).toBe('dialog-confirm');
    expect(screen.getByText('Are you sure you want to permanently delete all items in trash? This action cannot be undone.')).toBeTruthy();
    fireEvent.click(screen.getAllByText('Cancel').at(-1)!);
    expect(store.ui.context).toBe('dialog-trashmenu');
    expect(state('Q')).toEqual(['true', 'false']);
    expect(highlighted()).toBe('Q');
  });

  it('empties the trash on confirmation, undoably', async () => {
    const { store, press } = openTrash();
    press('Backspace', { ctrlKey: true });
    const confirm = screen.getAllByText('Empty Trash').map((node) => node.closest('button')!).at(-1)!;
    fireEvent.click(confirm);
    expect(store.ui.trashMenu.isOpen).toBe(false);
    await settle();
    expect(store.pool.items.map((item) => item.text)).toEqual(['R']);
    act(() => store.transactions.undo());
    expect(store.pool.items).toHaveLength(4);
  });
});
