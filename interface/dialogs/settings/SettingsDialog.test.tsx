import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import { RootStoreProvider } from '../../core/root-store-context';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { runViewCommand } from '../../views/commands';
import '../index';
import { SettingsDialog } from './SettingsDialog';
import { GENERAL_ROWS, INTERFACE_ROWS } from './settings-rows';
import { writeSetting } from './SettingsPanel';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let mounts = 0;
/** Stands in for the printing views; counts how often it is built. */
function PrintingStandIn() {
  const [serial] = useState(() => ++mounts);
  return <p data-testid="printing">printing panel {serial}</p>;
}

async function openDialog({ printing = false, settings = {} as Record<string, unknown> } = {}) {
  for (const [key, value] of Object.entries(settings)) fakeHost.settings.set(key, { value });
  const store = storeWith([record('A')]);
  await store.configuration.fetchConfig();
  render(
    <RootStoreProvider store={store}>
      <SettingsDialog printingPanel={printing ? <PrintingStandIn /> : undefined} />
    </RootStoreProvider>,
  );
  act(() => store.ui.setSettingsDialog({ isOpen: true }));
  return store;
}

const dialog = () => document.querySelector('.settings-dialog') as HTMLElement;
const tab = (label: string) => within(dialog()).getByRole('tab', { name: label });
const rowLabels = () => [...dialog().querySelectorAll('.kit-settings-row__label')].map((label) => label.textContent);
const control = (label: string) => screen.getByLabelText(label);
const stored = (key: string) => (fakeHost.settings.get(key) as { value: unknown } | undefined)?.value;

beforeEach(() => {
  fakeHost.reset();
  mounts = 0;
});
afterEach(cleanup);

describe('settings dialog', () => {
  it('shows every default of a missing configuration, tab by tab', async () => {
    await openDialog();
    expect(within(dialog()).getByText('Settings')).toBeTruthy();
    expect(tab('General').getAttribute('aria-selected')).toBe('true');
    expect(rowLabels()).toEqual(GENERAL_ROWS.map((row) => row.label));
    expect(control('Progression Calculation Mode').textContent).toBe('By level (average of children)');
    expect(control('Update Channel').textContent).toBe('Stable');
    expect(control('Send Error Reports Automatically').getAttribute('aria-checked')).toBe('false');
    fireEvent.click(tab('Interface'));
    expect(rowLabels()).toEqual(INTERFACE_ROWS.map((row) => row.label));
    const checked = INTERFACE_ROWS.map((row) => control(row.label).getAttribute('aria-checked'));
    expect(checked).toEqual(['true', 'false', 'false', 'false', 'false', 'false']);
    expect(fakeHost.setCalls).toEqual([]);
  });

  it.each(INTERFACE_ROWS.map((row) => [row.label, row.key] as const))('the switch "%s" writes %s at once', async (label, key) => {
    const store = await openDialog();
    fireEvent.click(tab('Interface'));
    const before = store.configuration.get(key);
    fireEvent.click(control(label));
    expect(store.configuration.get(key)).toBe(!before);
    expect(stored(key)).toBe(!before);
    expect(control(label).getAttribute('aria-checked')).toBe(String(!before));
  });

  it('writes the error-report consent and the update channel of the general tab', async () => {
    await openDialog();
    fireEvent.click(control('Send Error Reports Automatically'));
    expect(stored('userAcceptedErrorReporting')).toBe(true);
    await act(async () => fireEvent.click(control('Update Channel')));
    const beta = screen.getByRole('option', { name: 'Beta' });
    await act(async () => {
      fireEvent.pointerDown(beta, { pointerType: 'mouse' });
      fireEvent.click(beta);
    });
    expect(stored('updateChannel')).toBe('beta');
    expect(control('Update Channel').textContent).toBe('Beta');
  });

  it('shows the stored value again when the store refuses a value, and writes nothing', async () => {
    const store = await openDialog({ settings: { hideConnectors: true } });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(writeSetting(store.configuration, GENERAL_ROWS[2], 'nightly')).toBe(false);
    expect(store.configuration.get('updateChannel')).toBe('stable');
    fireEvent.click(tab('Interface'));
    vi.spyOn(store.configuration, 'set').mockImplementationOnce(() => {
      throw new Error('Invalid value for hideConnectors: refused');
    });
    fireEvent.click(control('Hide Connectors'));
    expect(control('Hide Connectors').getAttribute('aria-checked')).toBe('true');
    expect(fakeHost.setCalls).toEqual([]);
    expect(warn).toHaveBeenCalledTimes(2);
    warn.mockRestore();
  });

  it('keeps its tab across closing and reopening; Escape closes it', async () => {
    const store = await openDialog();
    fireEvent.click(tab('Interface'));
    fireEvent.keyDown(dialog(), { key: 'Escape', code: 'Escape' });
    await vi.waitFor(() => expect(store.ui.settingsDialog).toEqual({ isOpen: false, activeTab: 'interface' }));
    act(() => store.ui.setSettingsDialog({ isOpen: true }));
    expect(tab('Interface').getAttribute('aria-selected')).toBe('true');
  });

  it('shows the printing panel handed in, built afresh for a new printing mode', async () => {
    const store = await openDialog({ printing: true });
    act(() => store.ui.setSettingsDialog({ activeTab: 'printing' }));
    expect(screen.getByTestId('printing').textContent).toBe('printing panel 1');
    act(() => store.configuration.setPrintingMode('mqtt'));
    expect(screen.getByTestId('printing').textContent).toBe('printing panel 2');
  });

  it('has an empty printing tab until printing views are handed in', async () => {
    const store = await openDialog();
    act(() => store.ui.setSettingsActiveTab('printing'));
    expect(dialog().querySelector('[role="tabpanel"]')?.textContent).toBe('');
  });
});

describe('opening the dialog', () => {
  const contexts: [Context, boolean][] = [
    ['none', true],
    ['selection', true],
    ['dialog-contextmenu', true],
    ['nofile', false],
    ['edition', false],
    ['dialog-trashmenu', false],
  ];

  function inContext(store: RootStore, context: Context) {
    if (context === 'nofile') store.file.currentFile = null;
    if (context === 'selection') store.ui.selectedItem(id('A'));
    if (context === 'edition') store.ui.setEditingItemId(id('A'));
    if (context === 'dialog-contextmenu') store.ui.updateContextMenu({ isOpen: true, columnId: 'root', itemId: null, x: 0, y: 0 });
    if (context === 'dialog-trashmenu') store.ui.setTrashMenu({ isOpen: true });
    expect(store.ui.context).toBe(context);
  }

  it.each(contexts)('by its id in %s: opened %s, on the tab shown last', (context, opens) => {
    const store = storeWith([record('A')]);
    store.ui.setSettingsActiveTab('interface');
    inContext(store, context);
    runViewCommand(store, 'OpenSettingsDialogCommand', undefined, 'OpenSettingsDialogWithKeyboard');
    expect(store.ui.settingsDialog).toEqual({ isOpen: opens, activeTab: 'interface' });
    expect(store.transactions.undoStack).toHaveLength(0);
  });
});
