import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { AdvancedOptionsPanel } from './AdvancedOptionsPanel';
import { DirectFontPanel } from './DirectFontPanel';
import { PrinterModelSelect } from './PrinterModelSelect';
import { livePrinting, mountPrinting, numberInput, pick, rowLabels, storedPrinting, typeNumber } from './testing/mount';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());
afterEach(cleanup);

const advancedSwitch = () => screen.getByRole('switch', { name: 'Advanced Options' });
const shown = (label: string) => screen.getByRole('combobox', { name: label }).textContent;
const refusal = () => document.querySelector('.print-settings__encoder-refusal')?.textContent;

describe('the advanced options', () => {
  const stored = { enabled: false, columns: 42, feedBeforeCut: 7, newline: '\\n', imageMode: 'raster' };

  it.each([
    ['receipt', ['Advanced Options', 'Printer Language', 'Paper Width (Characters)', 'Feed Before Cut', 'Newline Character', 'Image Mode']],
    ['bluetooth', ['Advanced Options', 'Paper Width (Characters)', 'Feed Before Cut', 'Newline Character', 'Image Mode']],
  ] as const)('%s: the switch shows the rows and hides them again, losing no value', async (mode, rows) => {
    await mountPrinting({ [mode]: { advanced: stored } }, <AdvancedOptionsPanel mode={mode} />);
    expect(rowLabels()).toEqual(['Advanced Options']);
    fireEvent.click(advancedSwitch());
    expect(rowLabels()).toEqual(rows);
    expect(screen.getByRole('note').textContent).toMatch(/^These settings are for advanced users\./);
    expect([numberInput(`${mode}.advanced.columns`).value, shown('Newline Character'), shown('Image Mode')]).toEqual(['42', 'LF (\\n)', 'Raster']);
    fireEvent.click(advancedSwitch());
    expect(rowLabels()).toEqual(['Advanced Options']);
    expect(storedPrinting()?.[mode].advanced).toMatchObject({ ...stored, enabled: false });
  });

  it('shows CR+LF, 48 columns, a feed of 4, ESC/POS and column images when none is stored, and stores the escape texts', async () => {
    const store = await mountPrinting({}, <AdvancedOptionsPanel mode="receipt" />);
    // The load completes a stored block with the schema's defaults: a live block without them.
    livePrinting(store, { ...store.configuration.get('printing'), receipt: { advanced: { enabled: true } } });
    expect([shown('Printer Language'), numberInput('receipt.advanced.columns').value, numberInput('receipt.advanced.feedBeforeCut').value]).toEqual([
      'ESC/POS (Default)',
      '48',
      '4',
    ]);
    expect([shown('Newline Character'), shown('Image Mode')]).toEqual(['CR+LF (\\r\\n)', 'Column (Default)']);
    await pick('Newline Character', 'LF (\\n)');
    expect([...storedPrinting()?.receipt.advanced.newline]).toEqual(['\\', 'n']);
    await pick('Newline Character', 'CR+LF (\\r\\n)');
    expect([...storedPrinting()?.receipt.advanced.newline]).toEqual(['\\', 'r', '\\', 'n']);
  });

  it.each([
    // stored receipt block, the encoder's text
    [{ model: 'epson-tm-t88v', advanced: { enabled: true, language: 'star-prnt' } }, 'Unknown codepage mapping'],
    [{ model: 'epson-tm-t88v', advanced: { enabled: true, columns: 40 } }, 'The width of the paper must me either 32, 35, 42, 44 or 48 columns'],
    [{ model: 'acme-9000', advanced: { enabled: false } }, 'Unknown printer model'],
    [{ model: 'star-tsp650ii', advanced: { enabled: true, language: 'star-prnt', columns: 48 } }, undefined],
    [{ model: '', advanced: { enabled: true, columns: 40 } }, undefined],
  ])('the encoder\'s word on %j: %s', async (receipt, text) => {
    await mountPrinting({ receipt }, <AdvancedOptionsPanel mode="receipt" />);
    expect(refusal()).toBe(text);
  });

  it('writes a combination the encoder refuses, since the schema takes it, and says why at once', async () => {
    await mountPrinting({ receipt: { model: 'epson-tm-t88v', advanced: { enabled: true } } }, <AdvancedOptionsPanel mode="receipt" />);
    expect(refusal()).toBeUndefined();
    await pick('Printer Language', /^StarPRNT/);
    expect(storedPrinting()?.receipt.advanced.language).toBe('star-prnt');
    expect(refusal()).toBe('Unknown codepage mapping');
    typeNumber('receipt.advanced.columns', '81');
    expect(storedPrinting()?.receipt.advanced.columns).toBe(48);
  });
});

describe('the printer model select', () => {
  it('groups the models by brand in locale order, marks the current one and reports a pick', async () => {
    const picked: string[] = [];
    render(<PrinterModelSelect value="epson-tm-t88v" onChange={(id) => picked.push(id)} aria-label="Printer Model" />);
    expect(shown('Printer Model')).toBe('Epson TM-T88V');
    await act(async () => fireEvent.click(screen.getByRole('combobox', { name: 'Printer Model' })));
    const groups = [...document.querySelectorAll('.kit-select-group')].map((group) => [
      group.querySelector('.kit-select-group__label')?.textContent,
      group.querySelectorAll('[role=option]').length,
    ]);
    expect(groups).toEqual([
      ['Bixolon', 2],
      ['Citizen', 1],
      ['Epson', 14],
      ['Fujitsu', 1],
      ['Generic', 3],
      ['HP', 1],
      ['Metapace', 1],
      ['Star', 7],
      ['Xprinter', 2],
      ['Youku', 1],
    ]);
    expect(screen.getByRole('option', { name: 'Epson TM-T88V' }).getAttribute('aria-selected')).toBe('true');
    const entry = screen.getByRole('option', { name: 'Star TSP650II' });
    await act(async () => {
      fireEvent.pointerDown(entry, { pointerType: 'mouse' });
      fireEvent.click(entry);
    });
    expect(picked).toEqual(['star-tsp650ii']);
  });

  it.each([
    ['acme-9000', 'acme-9000'],
    ['', ''],
    [undefined, ''],
  ])('shows the id %j as %j', (value, text) => {
    render(<PrinterModelSelect value={value} onChange={() => undefined} aria-label="Printer Model" />);
    expect(shown('Printer Model')).toBe(text);
  });
});

describe('the direct font sizes', () => {
  it('shows 1, 3 and 2 when none are stored, and stores a pick as a number', async () => {
    const store = await mountPrinting({}, <DirectFontPanel mode="bluetooth" />);
    livePrinting(store, { ...store.configuration.get('printing'), bluetooth: { printType: 'direct' } });
    expect(['Breadcrumb Font Size', 'Title Font Size', 'Checklist Font Size'].map(shown)).toEqual(['Small (1)', 'Large (3)', 'Medium (2)']);
    await pick('Breadcrumb Font Size', 'Large (3)');
    expect(storedPrinting()?.bluetooth.direct.fonts).toEqual({ breadcrumbSize: 3 });
    expect(typeof storedPrinting()?.bluetooth.direct.fonts.breadcrumbSize).toBe('number');
  });
});
