import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { ImageConfig, TicketImage } from '../render';
import { SAMPLE_TICKET } from './texts';
import { livePrinting, mountPrinting, numberInput, pick, storedPrinting, typeNumber } from './testing/mount';
import { previewSize } from './TicketPreview';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

interface Render {
  item: unknown;
  options: ImageConfig;
  done: (image: TicketImage) => void;
  fail: (error: unknown) => void;
}
const renders = vi.hoisted(() => [] as Render[]);
vi.mock('../render', async (original) => ({
  ...(await original<typeof import('../render')>()),
  renderTicketImage: vi.fn((item: unknown, options: ImageConfig) => new Promise((done, fail) => renders.push({ item, options, done, fail }))),
}));

beforeEach(() => {
  fakeHost.reset();
  renders.length = 0;
});
afterEach(cleanup);

const FONTS = 'files.image.fonts';
const canvas = () => document.querySelector('.ticket-preview__canvas') as HTMLCanvasElement;
const folderField = () => screen.getByTitle('Output directory') as HTMLInputElement;
const latest = () => renders[renders.length - 1];
const image = (width: number, height = 40): TicketImage => ({ data: new Uint8ClampedArray(width * height * 4), width, height });

describe('the PDF panel', () => {
  it('works on the fallback while no files block is stored, and previews with it', async () => {
    const store = await mountPrinting();
    livePrinting(store, { mode: 'files' });
    expect(screen.getByRole('combobox', { name: 'Page Format' }).textContent).toBe('A4');
    expect(screen.getByRole('combobox', { name: 'Tasks Per Page' }).textContent).toBe('2 x 4');
    expect(['breadcrumbSize', 'titleSize', 'checklistSize'].map((size) => numberInput(`${FONTS}.${size}`).value)).toEqual(['12', '18', '14']);
    expect(folderField().value).toBe('');
    expect(folderField().disabled).toBe(true);
    expect(screen.getByRole('switch', { name: 'Open PDF After Export' }).getAttribute('aria-checked')).toBe('false');
    expect(latest().item).toEqual(SAMPLE_TICKET);
    expect(latest().options).toEqual({
      dpi: 203,
      widthMm: 58,
      paddingLeftMm: 4,
      paddingRightMm: 4,
      paddingTopMm: 2,
      paddingBottomMm: 2,
      forceBinaryColors: false,
      fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
    });
  });

  it('previews the stored resolution and width with paddings of 4, 4, 2 and 2 mm whatever is stored', async () => {
    const padded = { dpi: 300, widthMm: 80, paddingLeftMm: 10, paddingRightMm: 10, paddingTopMm: 10, paddingBottomMm: 10 };
    await mountPrinting({ mode: 'files', files: { openAfterExport: true, image: padded } });
    expect(latest().options).toMatchObject({ dpi: 300, widthMm: 80, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2 });
    expect(screen.getByRole('switch', { name: 'Open PDF After Export' }).getAttribute('aria-checked')).toBe('true');
  });

  it.each([
    // the chooser's answer, the folder then stored, the console record
    ['a folder', () => '/home/me/tickets', '/home/me/tickets', undefined],
    ['a cancel', () => null, '/old', undefined],
    ['a failure', () => { throw 'No display'; }, '/old', ['Failed to pick directory:', 'No display']],
  ])('Choose… with %s', async (_name, answer, folder, logged) => {
    const calls: unknown[] = [];
    fakeHost.overrides.set('plugin:dialog|open', (args) => {
      calls.push(args);
      return answer();
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mountPrinting({ mode: 'files', files: { outputDirectory: '/old' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Choose…' })));
    expect(calls).toEqual([{ directory: true, multiple: false, title: 'Choose output directory' }]);
    expect(folderField().value).toBe(folder);
    expect(storedPrinting()?.files.outputDirectory).toBe(folder);
    expect(error.mock.calls).toEqual(logged === undefined ? [] : [logged]);
    error.mockRestore();
  });

  it('writes the switch, the page rows and a font size, the latter with the whole image record', async () => {
    const store = await mountPrinting();
    livePrinting(store, { mode: 'files', files: { openAfterExport: false, image: { dpi: 300, fonts: { titleSize: 20 } } } });
    fireEvent.click(screen.getByRole('switch', { name: 'Open PDF After Export' }));
    await pick('Page Format', 'Legal');
    await pick('Tasks Per Page', '2 x 8');
    typeNumber(`${FONTS}.checklistSize`, '16');
    expect(storedPrinting()?.files).toMatchObject({
      openAfterExport: true,
      pageFormat: 'Legal',
      tasksPerPage: '2x8',
      // The stored image with the fallbacks of what it lacks, and the changed size.
      image: { dpi: 300, widthMm: 58, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, fonts: { titleSize: 20, checklistSize: 16 } },
    });
    expect(latest().options.fonts).toEqual({ breadcrumbSize: 12, titleSize: 20, checklistSize: 16 });
  });
});

describe('the live preview', () => {
  it('shows only the newest render: an overtaken one is dropped unseen', async () => {
    await mountPrinting({ mode: 'files' });
    typeNumber(`${FONTS}.titleSize`, '19');
    typeNumber(`${FONTS}.titleSize`, '20');
    const [, first, second] = renders;
    expect([first.options.fonts.titleSize, second.options.fonts.titleSize]).toEqual([19, 20]);
    await act(async () => second.done(image(463)));
    await act(async () => first.done(image(900)));
    expect(canvas().width).toBe(463);
    expect(canvas().dataset.drawn).toBe('1');
  });

  it('keeps its picture when a render fails, and says so on the console', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await mountPrinting({ mode: 'files' });
    await act(async () => renders[0].done(image(463, 90)));
    typeNumber(`${FONTS}.titleSize`, '30');
    await act(async () => latest().fail(new Error('Could not get 2d context')));
    expect(error).toHaveBeenCalledExactlyOnceWith('Failed to render image preview:', new Error('Could not get 2d context'));
    expect([canvas().width, canvas().height, canvas().dataset.drawn]).toEqual([463, 90, '1']);
    error.mockRestore();
  });

  it('drops a render that ends after the panel has closed', async () => {
    await mountPrinting({ mode: 'files' });
    const shown = canvas();
    cleanup();
    await act(async () => renders[0].done(image(463)));
    expect(shown.dataset.drawn).toBeUndefined();
  });

  it.each([
    // area width, ticket pixels, shown size
    [1000, [463, 200], [232, 100]],
    [100, [463, 200], [100, 43]],
    [0, [463, 200], [1, 0]],
    [1000, [640, 300], [320, 150]],
  ])('an area %i px wide shows a ticket of %j at %j', (area, [width, height], shown) => {
    expect(previewSize(area, width, height)).toEqual({ width: shown[0], height: shown[1] });
  });
});
