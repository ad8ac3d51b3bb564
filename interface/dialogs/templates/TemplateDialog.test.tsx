import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { storeWith } from '../../core/testing/fixtures';
import { calls, dialogAnswers, installFilesHost } from '../testing/files-host';
import { TemplateDialog } from './TemplateDialog';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

function openDialog() {
  const store = storeWith([], null);
  render(
    <RootStoreProvider store={store}>
      <TemplateDialog />
    </RootStoreProvider>,
  );
  act(() => store.ui.setTemplateDialog({ isOpen: true }));
  const list = screen.getByRole('listbox');
  const press = (key: string) => act(() => void fireEvent.keyDown(list, { key, code: key }));
  const highlighted = () => (document.querySelector('[data-highlighted]') as HTMLElement).dataset.template;
  return { store, press, highlighted };
}

beforeEach(() => {
  installFilesHost();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('template dialog', () => {
  it('moves over the templates without wrapping and runs the highlighted one on Enter', async () => {
    const { store, press, highlighted } = openDialog();
    expect(highlighted()).toBe('website-creation');
    press('ArrowUp');
    expect(highlighted()).toBe('website-creation');
    press('Tab');
    press('ArrowDown');
    expect(highlighted()).toBe('stress-test');
    dialogAnswers.push(null);
    press('Enter');
    expect(store.ui.templateDialog.isOpen).toBe(false);
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(calls.map((call) => call.cmd)).toEqual(['plugin:dialog|save']);
  });

  it('closes with the close button and opens again on the first template', () => {
    const { store, press, highlighted } = openDialog();
    press('ArrowDown');
    fireEvent.click(screen.getByLabelText('Close'));
    expect(store.ui.templateDialog.isOpen).toBe(false);
    act(() => store.ui.setTemplateDialog({ isOpen: true }));
    expect(highlighted()).toBe('website-creation');
  });
});
