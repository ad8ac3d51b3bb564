import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { livePrinting, mountPrinting, numberInput, optionLabels, panels, pick, refusalOf, storedPrinting, typeNumber } from './testing/mount';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
vi.mock('../render', async (original) => ({
  ...(await original<typeof import('../render')>()),
  renderTicketImage: vi.fn(() => new Promise(() => {})),
}));

beforeEach(() => fakeHost.reset());
afterEach(cleanup);

const modeSelect = () => screen.getByRole('combobox', { name: 'Mode' });

describe('the printing tab', () => {
  it('offers the five modes in order and writes the one picked', async () => {
    const store = await mountPrinting();
    expect(modeSelect().textContent).toBe('PDF');
    expect(await optionLabels('Mode')).toEqual([
      'Receipt Printer (USB)',
      'Receipt Printer (Bluetooth)',
      'Receipt Printer (Linux Alternative)',
      'MQTT',
      'PDF',
    ]);
    await pick('Mode', 'MQTT');
    expect(store.configuration.get('printing').mode).toBe('mqtt');
    expect(storedPrinting()?.mode).toBe('mqtt');
  });

  it.each([
    // mode, print type, the panels below the mode
    ['files', 'direct', ['files']],
    ['receipt_printer', 'direct', ['receipt-printer', 'advanced-receipt', 'direct-receipt']],
    ['receipt_printer', 'image', ['receipt-printer', 'advanced-receipt', 'image']],
    ['bluetooth_printer', 'image', ['bluetooth', 'image', 'advanced-bluetooth']],
    ['bluetooth_printer', 'direct', ['bluetooth', 'direct-bluetooth', 'advanced-bluetooth']],
    ['mqtt', 'direct', ['mqtt', 'image']],
    ['lp_printer', 'direct', ['lp-printer']],
  ])('%s (print type %s) shows %j', async (mode, printType, shown) => {
    await mountPrinting({ mode, receipt: { printType }, bluetooth: { printType } });
    expect(panels()).toEqual(['printing', ...shown]);
  });

  it('shows a mode outside the table as its value, with nothing below the divider', async () => {
    const store = await mountPrinting();
    livePrinting(store, { ...store.configuration.get('printing'), mode: 'pdf' });
    expect(modeSelect().textContent).toBe('pdf');
    expect(panels()).toEqual(['printing']);
    expect(document.querySelectorAll('.kit-separator')).toHaveLength(1);
  });

  it('builds the receipt group afresh when its print type changes', async () => {
    const store = await mountPrinting({ mode: 'receipt_printer', receipt: { printType: 'image' } });
    typeNumber('receipt.image.dpi', '900', { leave: false });
    expect(refusalOf('receipt.image.dpi')).toMatch(/^Invalid value for printing: /);
    act(() => store.configuration.updatePrintingReceipt({ printType: 'direct' }));
    expect(panels()).toEqual(['printing', 'receipt-printer', 'advanced-receipt', 'direct-receipt']);
    act(() => store.configuration.updatePrintingReceipt({ printType: 'image' }));
    expect(refusalOf('receipt.image.dpi')).toBeUndefined();
    expect(numberInput('receipt.image.dpi').value).toBe('203');
  });
});

describe('values outside the schema', () => {
  it.each([
    // mode, setting, typed, what the row then shows
    ['files', 'files.image.fonts.titleSize', '40', '18'],
    ['files', 'files.image.fonts.breadcrumbSize', '', '12'],
    ['mqtt', 'mqtt.image.dpi', '601', '203'],
    ['mqtt', 'mqtt.image.widthMm', '19', '58'],
    ['mqtt', 'mqtt.image.paddingTopMm', '20.5', '2'],
    ['mqtt', 'mqtt.image.fonts.checklistSize', '9', '14'],
  ])('in %s, %s typed as %j is refused, written nowhere, and gives way to the stored value', async (mode, path, typed, shown) => {
    const store = await mountPrinting({ mode });
    const before = structuredClone(store.configuration.get('printing'));
    fakeHost.setCalls.length = 0;
    typeNumber(path, typed, { leave: false });
    expect(refusalOf(path)).toMatch(/^Invalid value for printing: Expected number to be (greater|less) or equal to \d+$/);
    fireEvent.blur(numberInput(path));
    expect(numberInput(path).value).toBe(shown);
    expect(refusalOf(path)).toBeDefined();
    expect(store.configuration.get('printing')).toEqual(before);
    expect(fakeHost.setCalls).toEqual([]);
  });

  it('writes a typed value once it is in range, and clears the refusal', async () => {
    await mountPrinting({ mode: 'mqtt' });
    const dpi = 'mqtt.image.dpi';
    typeNumber(dpi, '6', { leave: false });
    expect(refusalOf(dpi)).toBe('Invalid value for printing: Expected number to be greater or equal to 72');
    typeNumber(dpi, '600');
    expect(refusalOf(dpi)).toBeUndefined();
    expect(storedPrinting()?.mqtt.image.dpi).toBe(600);
    expect(numberInput(dpi).value).toBe('600');
  });

  it('steps a padding by half a millimetre, within the bounds', async () => {
    await mountPrinting({ mode: 'mqtt', mqtt: { image: { paddingLeftMm: 19.5 } } });
    const increase = () => fireEvent.click(within('mqtt.image.paddingLeftMm', /increase/i));
    act(increase);
    expect(storedPrinting()?.mqtt.image.paddingLeftMm).toBe(20);
    act(increase);
    expect(storedPrinting()?.mqtt.image.paddingLeftMm).toBe(20);
    act(() => fireEvent.click(within('mqtt.image.paddingLeftMm', /decrease/i)));
    expect(storedPrinting()?.mqtt.image.paddingLeftMm).toBe(19.5);
  });
});

function within(path: string, name: RegExp): HTMLElement {
  const control = document.querySelector(`[data-setting="${path}"]`) as HTMLElement;
  return [...control.querySelectorAll('button')].find((button) => name.test(button.getAttribute('aria-label') ?? '')) as HTMLElement;
}
