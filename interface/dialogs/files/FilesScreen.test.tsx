import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { storeWith } from '../../core/testing/fixtures';
import { dialogAnswers, files, installFilesHost } from '../testing/files-host';
import { FilesScreen } from './FilesScreen';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

async function showScreen(recent: string[]) {
  const store = storeWith([], null);
  await store.configuration.fetchConfig();
  if (recent.length > 0) store.configuration.set('recentFiles', recent);
  render(
    <RootStoreProvider store={store}>
      <FilesScreen />
    </RootStoreProvider>,
  );
  const panel = document.querySelector('.files-screen__panel') as HTMLElement;
  const press = (key: string, shiftKey = false, code = key) => act(() => void fireEvent.keyDown(panel, { key, code, shiftKey }));
  const highlighted = () => (document.querySelector('[data-highlighted]') as HTMLElement | null)?.dataset.entry ?? null;
  return { store, press, highlighted };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

beforeEach(() => {
  installFilesHost();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('files screen', () => {
  it('leaves the keys to a dialog opened over it and takes them back when it closes', async () => {
    const { store } = await showScreen([]);
    const panel = document.querySelector('.files-screen__panel');
    const field = document.createElement('input');
    document.body.append(field);
    act(() => store.ui.setCommandMenu({ isOpen: true }));
    field.focus();
    await act(() => new Promise((resolve) => setTimeout(resolve, 150)));
    expect(document.activeElement).toBe(field);
    act(() => store.ui.setCommandMenu({ isOpen: false }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 150)));
    expect(document.activeElement).toBe(panel);
    field.remove();
  });

  it('shows three entries without recent files, the arrows stopping at both ends', async () => {
    const { press, highlighted } = await showScreen([]);
    expect(screen.queryByText('Clear Recent Files')).toBeNull();
    expect(screen.queryByText('Recent Files')).toBeNull();
    press('Enter');
    expect(highlighted()).toBeNull();
    press('ArrowUp');
    expect(highlighted()).toBe('new-file');
    press('ArrowUp');
    expect(highlighted()).toBe('new-file');
    for (const key of ['Tab', 'ArrowDown', 'ArrowDown']) press(key);
    expect(highlighted()).toBe('open-file');
    // Shift+Tab as WebKitGTK reports it.
    press('Unidentified', true, 'Tab');
    expect(highlighted()).toBe('new-from-template');
  });

  it('shows recent files by name and folder, and moves the highlight back when the list is cleared', async () => {
    const { store, press, highlighted } = await showScreen(['/home/me/lists/plan.qvn']);
    expect(screen.getByText('plan.qvn')).toBeTruthy();
    expect(screen.getByText('/home/me/lists')).toBeTruthy();
    for (let n = 0; n < 5; n++) press('ArrowDown');
    expect(highlighted()).toBe('recent-file');
    act(() => store.configuration.clearRecentFiles());
    expect(highlighted()).toBe('open-file');
  });

  it('runs the highlighted entry on Enter and a clicked entry', async () => {
    files.set('/home/me/plan.qvn', '[]');
    const { store, press } = await showScreen(['/home/me/plan.qvn']);
    press('ArrowDown');
    press('ArrowDown');
    press('Enter');
    expect(store.ui.templateDialog.isOpen).toBe(true);
    act(() => store.ui.setTemplateDialog({ isOpen: false }));
    fireEvent.click(screen.getByText('plan.qvn'));
    await settle();
    expect(store.file.currentFile).toBe('/home/me/plan.qvn');
    expect(dialogAnswers).toEqual([]);
  });

  it('renders nothing while the template dialog is open or a document is open', async () => {
    const { store } = await showScreen([]);
    act(() => store.ui.setTemplateDialog({ isOpen: true }));
    expect(document.querySelector('.files-screen')).toBeNull();
    act(() => {
      store.ui.setTemplateDialog({ isOpen: false });
      store.file.currentFile = '/x.qvn';
    });
    expect(document.querySelector('.files-screen')).toBeNull();
  });
});
