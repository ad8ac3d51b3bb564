import { act, cleanup, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { ImageConfig } from '../render';
import { mountPrinting, numberInput, optionLabels, pick, rowLabels, storedPrinting, typeNumber } from '../settings/testing/mount';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
const previews = vi.hoisted(() => [] as ImageConfig[]);
vi.mock('../render', async (original) => ({
  ...(await original<typeof import('../render')>()),
  renderTicketImage: vi.fn((_item: unknown, options: ImageConfig) => {
    previews.push(options);
    return new Promise(() => {});
  }),
}));

const PRINTERS = [
  { name: 'Receipt Raw', state: 'READY', is_default: true },
  { name: 'Paused One', state: 'PAUSED', is_default: false },
];

let consoleError: ReturnType<typeof vi.spyOn>;
let fetches: number;

/** get_all_printers answers with `reply` (a list, or a function that throws or waits). */
function printers(reply: unknown) {
  fetches = 0;
  fakeHost.overrides.set('get_all_printers', () => {
    fetches++;
    return typeof reply === 'function' ? reply() : reply;
  });
}

beforeEach(() => {
  fakeHost.reset();
  previews.length = 0;
  printers(PRINTERS);
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const select = (name: string) => screen.getByRole('combobox', { name });
const lpPrinterControl = () => document.querySelector('[data-setting="lp.printerId"]') as HTMLElement;

describe('the system receipt printer panel', () => {
  it('offers the printers in the order listed, fetched once, and writes the picks', async () => {
    const store = await mountPrinting({ mode: 'receipt_printer', receipt: { printerId: 'OldPrinter', printType: 'direct' } });
    expect(rowLabels().slice(1, 5)).toEqual(['Printer', 'Printer Model', 'Print Type', 'Advanced Options']);
    expect(select('Printer').textContent).toBe('OldPrinter');
    expect(await optionLabels('Printer')).toEqual(['Receipt Raw', 'Paused One']);
    await pick('Printer', 'Paused One');
    await pick('Printer Model', 'Epson TM-T88VI');
    expect(fetches).toBe(1);
    await pick('Print Type', 'Image (customizable, all characters supported)');
    expect(storedPrinting()?.receipt).toMatchObject({ printerId: 'Paused One', model: 'epson-tm-t88vi', printType: 'image' });
    expect(store.configuration.get('printing').receipt.printType).toBe('image');
  });

  it.each([
    ['no printers', () => [], []],
    ['a failed list', () => Promise.reject('CUPS down'), [['Failed to fetch printers:', 'CUPS down']]],
  ])('with %s offers nothing and still shows the stored name', async (_name, reply, logged) => {
    printers(reply);
    await mountPrinting({ mode: 'receipt_printer', receipt: { printerId: 'OldPrinter', printType: 'direct' } });
    await act(async () => undefined);
    expect(select('Printer').textContent).toBe('OldPrinter');
    expect(await optionLabels('Printer').catch(() => [])).toEqual([]);
    expect(consoleError.mock.calls).toEqual(logged);
  });
});

describe('the CUPS image printer panel', () => {
  it('stands “Loading printers...” in place of the select until the list comes', async () => {
    let answer: (list: unknown) => void = () => undefined;
    printers(() => new Promise((done) => (answer = done)));
    await mountPrinting({ mode: 'lp_printer', lp: { printerId: 'Capture' } });
    expect(lpPrinterControl().textContent).toBe('Loading printers...');
    await act(async () => answer(PRINTERS));
    expect(await optionLabels('Printer')).toEqual(['Receipt Raw', 'Paused One']);
    await pick('Printer', 'Receipt Raw');
    expect(storedPrinting()?.lp.printerId).toBe('Receipt Raw');
  });

  it.each([
    ['no printers', () => [], null, 'No printers found'],
    ['a refusal with a text', () => Promise.reject('CUPS down'), 'CUPS down', null],
    ['a refusal with an error', () => Promise.reject(new Error('socket')), 'Failed to load printers.', null],
  ])('after %s shows the error in red, or the one empty choice', async (_name, reply, error, only) => {
    printers(reply);
    await mountPrinting({ mode: 'lp_printer', lp: { printerId: '' } });
    await act(async () => undefined);
    if (error !== null) {
      expect(lpPrinterControl().querySelector('.kit-error')?.textContent).toBe(error);
      expect(lpPrinterControl().querySelector('[role=combobox]')).toBeNull();
      expect(consoleError).toHaveBeenCalledWith('Failed to load printers:', expect.anything());
    } else {
      expect(select('Printer').textContent).toBe(only);
      expect(await optionLabels('Printer')).toEqual([only]);
    }
  });

  it('shows the fallbacks, Prevent Trim on when unset, and previews in black and white with the bottom line', async () => {
    await mountPrinting({ mode: 'lp_printer', lp: { printerId: 'Capture', image: {} } });
    await act(async () => undefined);
    expect(rowLabels().slice(1)).toEqual([
      'Printer',
      'Prevent Trim',
      'DPI',
      'Width (mm)',
      'Padding Left (mm)',
      'Padding Right (mm)',
      'Padding Top (mm)',
      'Padding Bottom (mm)',
      'Breadcrumb',
      'Title',
      'Checklist',
      'Live preview',
    ]);
    const shown = ['dpi', 'widthMm', 'paddingLeftMm', 'paddingRightMm', 'paddingTopMm', 'paddingBottomMm'].map((f) => numberInput(`lp.image.${f}`).value);
    expect(shown).toEqual(['203', '58', '4', '4', '2', '2']);
    expect(screen.getByRole('switch', { name: 'Prevent Trim' }).getAttribute('aria-checked')).toBe('true');
    expect(previews.at(-1)).toEqual({
      dpi: 203,
      widthMm: 58,
      paddingLeftMm: 4,
      paddingRightMm: 4,
      paddingTopMm: 2,
      paddingBottomMm: 2,
      fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
      forceBinaryColors: true,
      preventTrim: true,
    });
  });

  it('writes each change to its block and redraws the preview with it', async () => {
    await mountPrinting({ mode: 'lp_printer', lp: { printerId: 'Capture', preventTrim: true } });
    typeNumber('lp.image.widthMm', '80');
    typeNumber('lp.image.fonts.titleSize', '24');
    await act(async () => screen.getByRole('switch', { name: 'Prevent Trim' }).click());
    expect(storedPrinting()?.lp).toMatchObject({ preventTrim: false, image: { widthMm: 80, fonts: { titleSize: 24 } } });
    expect(previews.at(-1)).toMatchObject({ widthMm: 80, fonts: { titleSize: 24 }, preventTrim: false, forceBinaryColors: true });
  });
});
