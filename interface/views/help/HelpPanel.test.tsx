import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DIALOG_CONTEXTS, type Context } from '../../core/contexts';
import { RootStore } from '../../core/root-store';
import { RootStoreProvider } from '../../core/root-store-context';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record } from '../../core/testing/fixtures';
import type { DragRecord } from '../../core/ui-state';
import { HelpPanel } from './HelpPanel';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const DOC = [record('A'), record('B', 'root', 'a1')];

const drag = (status: DragRecord['status']): DragRecord => ({
  status,
  isCopy: false,
  itemId: id('A'),
  ...{ mouseDownX: 0, mouseDownY: 0, cloneOffsetX: 0, cloneOffsetY: 0, cloneWidth: 0, cloneHeight: 0 },
  selection: [id('A')],
});

/** A loaded store in the context, in a window of the given width. */
async function storeIn(context: Context, width = 1200): Promise<RootStore> {
  const store = new RootStore(
    context === 'local-stack' ? { createStack: () => ({ localStack: { isRunning: true } }) } : {},
  );
  await store.configuration.fetchConfig();
  store.pool.JSONToPool(JSON.stringify(DOC));
  store.file.currentFile = context === 'nofile' ? null : '/docs/help.qvn';
  const ui = store.ui;
  ui.setContainerSize(width, 800);
  if (context === 'selection' || context === 'drag') ui.selectedItem(id('A'));
  if (context === 'edition') ui.setEditingItemId(id('A'));
  if (context === 'drag') {
    ui.setDragging(drag('start'));
    ui.setDragging(drag('drag'));
  }
  const flag = DIALOG_CONTEXTS.find(([, modal]) => modal === context)?.[0];
  if (flag === 'contextMenu') ui.updateContextMenu({ isOpen: true, columnId: 'root', itemId: null, x: 0, y: 0 });
  else if (flag !== undefined) {
    const setter = `set${flag[0].toUpperCase()}${flag.slice(1)}` as 'setTrashMenu';
    ui[setter]({ isOpen: true });
  }
  expect(ui.context).toBe(context);
  return store;
}

function show(store: RootStore) {
  render(
    <RootStoreProvider store={store}>
      <HelpPanel />
    </RootStoreProvider>,
  );
}

const panel = () => document.querySelector('.help-panel');
const button = (title: string) => screen.getByTitle(title);
const entries = () => document.querySelectorAll('[data-help-entry]');
const shortcutNames = () => [...document.querySelectorAll('.help-shortcut')].map((row) => (row as HTMLElement).dataset.action);
const stored = (key: string) => (fakeHost.settings.get(key) as { value: unknown } | undefined)?.value;

beforeEach(() => fakeHost.reset());
afterEach(cleanup);

describe('help panel per context', () => {
  // context, help entries, shortcut rows
  const table: [Context, number, number][] = [
    ['none', 6, 7],
    ['selection', 7, 40],
    ['edition', 6, 9],
    ['drag', 2, 2],
    ['nofile', 5, 9],
    ['dialog-settings', 5, 1],
    ['dialog-print', 2, 2],
    ['dialog-stack', 1, 1],
    ['dialog-commandmenu', 3, 6],
    ['dialog-movemenu', 1, 6],
    ['dialog-searchmenu', 2, 6],
    ['dialog-trashmenu', 3, 8],
  ];

  it.each(table)('%s: %i help entries and %i shortcut rows', async (context, helpEntries, rows) => {
    show(await storeIn(context));
    expect(panel()?.getAttribute('data-context')).toBe(context);
    expect(entries()).toHaveLength(helpEntries);
    fireEvent.click(button('Toggle keyboard shortcuts'));
    expect(shortcutNames()).toHaveLength(rows);
  });

  it.each(['dialog-contextmenu', 'dialog-confirm', 'dialog-templatemenu', 'local-stack'] as const)(
    'shows nothing in %s',
    async (context) => {
      show(await storeIn(context));
      expect(panel()).toBeNull();
    },
  );

  it('follows the context as it changes, with the trash menu rows in its shortcuts', async () => {
    const store = await storeIn('selection');
    show(store);
    fireEvent.click(button('Toggle keyboard shortcuts'));
    act(() => store.ui.setTrashMenu({ isOpen: true }));
    expect(document.querySelector('.help-badge')?.textContent).toBe('overlaytrash');
    expect(shortcutNames()).toEqual([
      'TrashMenuNavigateDown',
      'TrashMenuNavigateUp',
      'TrashMenuNavigateDownWithTab',
      'TrashMenuNavigateUpWithShiftTab',
      'TrashMenuToggleSelection',
      'TrashMenuRestore',
      'TrashMenuClose',
      'TrashMenuEmptyTrash',
    ]);
    act(() => store.ui.setTemplateDialog({ isOpen: true }));
    act(() => store.ui.setTrashMenu({ isOpen: false }));
    expect(panel()).toBeNull();
  });

  it('lists the drag shortcuts: the mouse with the Ctrl modifier, and Escape', async () => {
    show(await storeIn('drag'));
    fireEvent.click(button('Toggle keyboard shortcuts'));
    expect(shortcutNames()).toEqual(['DuplicateSelectionWithDrag', 'CancelDragWithEsc']);
    const [duplicate, cancel] = document.querySelectorAll('.help-shortcut');
    expect(duplicate.querySelector('.help-mouse')?.getAttribute('data-button')).toBe('left');
    expect([...duplicate.querySelectorAll('kbd')].map((cap) => cap.textContent)).toEqual(['', 'Ctrl']);
    expect(cancel.querySelector('kbd')?.textContent).toBe('Escape');
  });
});

describe('visibility', () => {
  it.each([
    [true, 700, true],
    [true, 699, false],
    [false, 700, false],
    [false, 1400, false],
  ])('showHelp %s at %i px: shown %s', async (showHelp, width, shown) => {
    const store = await storeIn('none', width);
    store.configuration.set('showHelp', showHelp);
    show(store);
    expect(panel() !== null).toBe(shown);
  });

  it('comes back as it was when the window widens again', async () => {
    const store = await storeIn('none');
    show(store);
    fireEvent.click(button('Toggle keyboard shortcuts'));
    act(() => store.ui.setContainerSize(600, 800));
    expect(panel()).toBeNull();
    act(() => store.ui.setContainerSize(1000, 800));
    expect(document.querySelector('.help-popup')?.getAttribute('data-panel')).toBe('shortcuts');
  });
});

describe('bar buttons', () => {
  it('toggle the popup and switch panels, storing each choice', async () => {
    const store = await storeIn('none');
    show(store);
    const popup = () => document.querySelector('.help-popup')?.getAttribute('data-panel') ?? null;
    expect(popup()).toBe('help');
    fireEvent.click(button('Toggle help documentation'));
    expect(popup()).toBeNull();
    expect(stored('helpPopupVisible')).toBe(false);
    fireEvent.click(button('Toggle keyboard shortcuts'));
    expect(popup()).toBe('shortcuts');
    expect([stored('helpActivePanel'), stored('helpPopupVisible')]).toEqual(['shortcuts', true]);
    expect(button('Toggle keyboard shortcuts').className).toContain('--active');
    fireEvent.click(button('Toggle help documentation'));
    expect(popup()).toBe('help');
    fireEvent.click(button('Close help menu'));
    expect(panel()).toBeNull();
    expect(stored('showHelp')).toBe(false);
  });
});

describe('help content', () => {
  it('opens a link through the URL opener, and logs a failure', async () => {
    const opened: unknown[] = [];
    fakeHost.overrides.set('plugin:opener|open_url', ({ url }) => {
      opened.push(url);
      if (opened.length > 1) throw 'Failed to open: no handler';
      return null;
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    show(await storeIn('nofile'));
    const links = [...document.querySelectorAll('.help-link')];
    expect(links.map((link) => link.textContent)).toEqual(['Introduction', 'Quick Start Guide', 'Syncing & backup', 'Troubleshooting']);
    fireEvent.click(links[0]);
    fireEvent.click(links[3]);
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith('Failed to open URL:', 'Failed to open: no handler'));
    expect(opened).toEqual(['https://quorvane.app/support', 'https://quorvane.app/support/troubleshooting']);
    error.mockRestore();
  });

  it('draws the swatches like the elements they name', async () => {
    show(await storeIn('edition'));
    const swatch = screen.getByText('Currently editing');
    const border = (element: HTMLElement) => [element.style.borderWidth, element.style.borderStyle, element.style.borderColor];
    expect(border(swatch)).toEqual(['1.5px', 'solid', 'var(--app-accent-edit)']);
    expect(swatch.className).toContain('help-hint__text--rounded');
    cleanup();
    show(await storeIn('selection'));
    expect(border(screen.getByText('Active selection'))).toEqual(['1px', 'solid', 'var(--app-accent)']);
    expect(screen.getByText('active column').style.color).toBe('var(--app-accent)');
    expect(screen.getByText('active column').parentElement?.textContent).toBe('You can only select items in the active column.');
  });
});
