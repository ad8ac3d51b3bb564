// The printing tab mounted over the fake host's settings store, with helpers
// to drive its controls as a user does.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { runInAction } from 'mobx';
import type { ReactNode } from 'react';
import type { RootStore } from '../../../core/root-store';
import { RootStoreProvider } from '../../../core/root-store-context';
import { repairSettings } from '../../../core/settings-repair';
import type { PrintingSettings } from '../../../core/settings-schema';
import { fakeHost } from '../../../core/testing/fake-host';
import { storeWith } from '../../../core/testing/fixtures';
import { PrintingSettingsPanel } from '../PrintingSettingsPanel';

/** Mounts the tab, or another panel, over a stored `printing` setting completed with the schema's defaults. */
export async function mountPrinting(printing?: Record<string, unknown>, panel: ReactNode = <PrintingSettingsPanel />): Promise<RootStore> {
  if (printing !== undefined) fakeHost.settings.set('printing', { value: repairSettings({ printing }).printing });
  const store = storeWith([]);
  await store.configuration.fetchConfig();
  render(
    <RootStoreProvider store={store}>
      {panel}
    </RootStoreProvider>,
  );
  return store;
}

/** Replaces the live printing setting as it stands, without the load's repair. */
export function livePrinting(store: RootStore, printing: Record<string, unknown>): void {
  act(() =>
    runInAction(() => {
      store.configuration.config = { ...store.configuration.config, printing: printing as unknown as PrintingSettings };
    }),
  );
}

/** The printing setting as last written to the settings file. */
export const storedPrinting = () => (fakeHost.settings.get('printing') as { value: Record<string, any> } | undefined)?.value;

/** The panels on screen, top to bottom. */
export const panels = () => [...document.querySelectorAll('[data-panel]')].map((panel) => (panel as HTMLElement).dataset.panel);

export const rowLabels = (within: ParentNode = document) =>
  [...within.querySelectorAll('.kit-settings-row__label')].map((label) => label.textContent);

/** The control of a setting, by its path below `printing`. */
export function settingControl(path: string): HTMLElement {
  const control = document.querySelector(`[data-setting="${path}"]`);
  if (control === null) throw new Error(`no control for ${path}`);
  return control as HTMLElement;
}

export const numberInput = (path: string) => settingControl(path).querySelector('input') as HTMLInputElement;

/** The text of a row's refusal, if any. */
export const refusalOf = (path: string) =>
  settingControl(path).parentElement?.querySelector('.kit-error')?.textContent ?? undefined;

export async function pick(selectLabel: string, option: string | RegExp): Promise<void> {
  await act(async () => fireEvent.click(screen.getByRole('combobox', { name: selectLabel })));
  const entry = screen.getByRole('option', { name: option });
  await act(async () => {
    fireEvent.pointerDown(entry, { pointerType: 'mouse' });
    fireEvent.click(entry);
  });
}

/** The option labels of an opened select, closing it again. */
export async function optionLabels(selectLabel: string): Promise<string[]> {
  await act(async () => fireEvent.click(screen.getByRole('combobox', { name: selectLabel })));
  const labels = screen.getAllByRole('option').map((option) => option.querySelector('.kit-select-item__label')?.textContent ?? '');
  await act(async () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' }));
  return labels;
}

/** Types a whole text into a number field, then leaves it. */
export function typeNumber(path: string, text: string, { leave = true } = {}): void {
  const input = numberInput(path);
  fireEvent.focus(input);
  fireEvent.change(input, { target: { value: text } });
  if (leave) fireEvent.blur(input);
}
