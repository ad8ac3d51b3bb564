import { runInAction } from 'mobx';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStore } from '../../core/root-store';
import { defaultSettings, type PrintingSettings } from '../../core/settings-schema';
import { fakeHost } from '../../core/testing/fake-host';
import type { PrintItem } from '../items/print-item';
import { previewConfig, type PrintPreviewConfig } from './preview-config';
import type { PixelImage, PreviewPipeline } from './preview-pipeline';
import { PrintPreviewModel } from './print-preview';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => {
  fakeHost.reset();
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const items = (...titles: string[]): PrintItem[] => titles.map((title) => ({ id: title, title, checklist: [], breadcrumb: [] }));
const pixels = (width: number): PixelImage => ({ data: new Uint8ClampedArray(width * 4), width, height: 1 });
const SINGLE: PrintPreviewConfig = { mode: 'single_images', imageConfig: undefined };

/** A pipeline whose runs each wait for their own release; one image per ticket, its width the title's length. */
function gatedPipeline() {
  const gates: (() => void)[] = [];
  const released: string[] = [];
  let made = 0;
  const pipeline: PreviewPipeline = {
    count: (list) => list.length,
    async *images(list) {
      await new Promise<void>((resolve) => gates.push(resolve));
      for (const item of list) yield pixels(item.title.length);
    },
    encode: async () => `blob:${made++}`,
    release: (address) => released.push(address),
  };
  return { pipeline, gates, released };
}

describe('the preview', () => {
  it('keeps only the newest run and stays loading until 300 ms after it', async () => {
    const { pipeline, gates, released } = gatedPipeline();
    const model = new PrintPreviewModel(pipeline);
    const older = model.generate(true, items('aaaa'), SINGLE);
    const newer = model.generate(true, items('bb', 'ccc'), SINGLE);
    expect(model.isPreviewLoading).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    gates[1]();
    await newer;
    expect(model.pagePreviews.map((p) => [p.id, p.dimensions.width, p.pageNumber, p.totalPages])).toEqual([
      ['image-0', 2, 1, 2],
      ['image-1', 3, 2, 2],
    ]);
    gates[0]();
    await older;
    expect(model.pagePreviews).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(299);
    expect(model.isPreviewLoading).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(model.isPreviewLoading).toBe(false);
    // Closing empties the previews and releases what they held.
    await model.generate(false, items('bb'), SINGLE);
    expect(model.pagePreviews).toEqual([]);
    expect(released).toEqual(['blob:0', 'blob:1']);
  });

  it('logs a failed run and shows nothing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failure = new Error('Could not get 2d context');
    const model = new PrintPreviewModel({
      count: () => 1,
      async *images() {
        throw failure;
      },
      encode: async () => '',
      release: () => undefined,
    });
    await model.generate(true, items('a'), SINGLE);
    expect(error).toHaveBeenCalledWith('Failed to generate preview:', failure);
    expect(model.pagePreviews).toEqual([]);
    await vi.advanceTimersByTimeAsync(300);
    expect(model.isPreviewLoading).toBe(false);
  });
});

describe('the preview configuration', () => {
  async function configFor(edit: (printing: PrintingSettings & Record<string, unknown>) => void) {
    const store = new RootStore();
    await store.configuration.fetchConfig();
    const printing = defaultSettings().printing as PrintingSettings & Record<string, unknown>;
    edit(printing);
    runInAction(() => (store.configuration.config = { ...store.configuration.config, printing }));
    return previewConfig(store.configuration);
  }

  it.each([
    ['files: pages of the grid', () => undefined, { mode: 'pages', pageConfig: { tasksPerPage: '2x4', pageFormat: 'A4', dpi: 203, marginMm: 10, columnGapMm: 8 } }],
    ['files without a grid: none', (p: PrintingSettings) => Object.assign(p.files, { tasksPerPage: '' }), { mode: 'none' }],
    ['receipt: single images, grey', (p: PrintingSettings) => (p.mode = 'receipt_printer'), { mode: 'single_images', imageConfig: { forceBinaryColors: false } }],
    ['mqtt: single images', (p: PrintingSettings) => (p.mode = 'mqtt'), { mode: 'single_images' }],
    ['lp: the stored preventTrim', (p: PrintingSettings) => Object.assign(p, { mode: 'lp_printer', lp: { ...p.lp, preventTrim: false } }), { mode: 'single_images', imageConfig: { preventTrim: false } }],
    ['bluetooth: none', (p: PrintingSettings) => (p.mode = 'bluetooth_printer'), { mode: 'none' }],
    ['a mode outside the five: none', (p: PrintingSettings) => Object.assign(p, { mode: 'pdf' }), { mode: 'none' }],
    [
      'a partial fonts record is drawn with all three sizes',
      (p: PrintingSettings) => Object.assign(p, { mode: 'mqtt', mqtt: { ...p.mqtt, image: { ...p.mqtt.image, fonts: { titleSize: 30 } } } }),
      { imageConfig: { fonts: { breadcrumbSize: 12, titleSize: 30, checklistSize: 14 } } },
    ],
  ])('%s', async (_name, edit, expected) => {
    expect(await configFor(edit)).toMatchObject(expected);
  });
});
