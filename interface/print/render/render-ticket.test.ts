import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PrintItem } from '../items/print-item';
import type { ImageConfig } from './image-config';
import { renderTicket } from './render-ticket';
import { SingleImageService } from './single-image-service';
import { FakeSurfaces } from './testing/fake-surfaces';
import { applyThreshold } from './threshold';

const fonts = { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 };
const config: ImageConfig = { dpi: 203, widthMm: 58, fonts, enforceMultipleOf8: true };
const item: PrintItem = { id: 'a', title: 'Buy milk', checklist: ['eggs'], breadcrumb: ['Home'] };
const row = (data: Uint8ClampedArray, width: number, y: number) => data.slice(y * width * 4, (y + 1) * width * 4);

afterEach(() => vi.restoreAllMocks());

describe('renderTicket', () => {
  it('draws on a white ground in black, reports the settings and frees its surfaces', async () => {
    const surfaces = new FakeSurfaces();
    const image = await renderTicket(item, { ...config, widthMm: 10 }, surfaces);
    expect([image.width, image.widthMm, image.dpi]).toEqual([160, 10, 203]);
    expect(image.data.every((v) => v === 255)).toBe(true);
    const [surface] = surfaces.drawn();
    expect(surface.texts.map((t) => [t.text, t.alpha, t.baseline])).toEqual([
      ['Home', 0.9, 'top'],
      ['Buy milk', 1, 'top'],
      ['eggs', 1, 'top'],
    ]);
    expect(surface.boxes).toEqual([{ x: 12.5, y: 78.5, width: 14, height: 14, lineWidth: 1, style: '#000000' }]);
    expect(surfaces.created.every((s) => s.released)).toBe(true);
    expect(surfaces.fontWaits).toBe(1);
  });

  it('paints the last row black with preventTrim, and the threshold keeps it', async () => {
    const image = await renderTicket(item, { ...config, preventTrim: true, forceBinaryColors: true }, new FakeSurfaces());
    expect(row(image.data, image.width, image.height - 1).filter((_, i) => i % 4 !== 3).every((v) => v === 0)).toBe(true);
    expect(row(image.data, image.width, image.height - 2).every((v) => v === 255)).toBe(true);
  });

  it('strokes thresholded text thinly over its fill, and only thresholded text', async () => {
    const grey = new FakeSurfaces();
    await renderTicket(item, config, grey);
    expect(grey.drawn()[0].strokedTexts).toEqual([]);
    const binary = new FakeSurfaces();
    await renderTicket(item, { ...config, forceBinaryColors: true }, binary);
    const [surface] = binary.drawn();
    expect(surface.strokedTexts).toEqual(surface.texts.map(({ text, x, y, alpha }) => ({ text, x, y, alpha, lineWidth: 0.5 })));
  });

  it('fails without a drawing context', async () => {
    const surfaces = new FakeSurfaces();
    surfaces.noContextFor = () => true;
    await expect(renderTicket(item, config, surfaces)).rejects.toThrow('Could not get 2d context');
  });

  it('refuses a ticket taller than a drawing surface can be', async () => {
    const checklist = Array.from({ length: 30000 }, (_, i) => `entry ${i}`);
    await expect(renderTicket({ ...item, checklist }, config, new FakeSurfaces())).rejects.toThrow(
      /^The ticket is too large to draw: 464 × \d+ pixels$/,
    );
  });
});

describe('threshold', () => {
  it.each([
    [[128, 128, 128, 200], [255, 255, 255, 200]],
    [[127, 128, 128, 255], [0, 0, 0, 255]],
    [[0, 218, 0, 10], [0, 0, 0, 10]],
    [[0, 219, 0, 10], [255, 255, 255, 10]],
    [[255, 0, 255, 255], [0, 0, 0, 255]],
  ])('turns %j into %j by luminance, alpha unchanged', (pixel, expected) => {
    const data = new Uint8ClampedArray(pixel);
    applyThreshold(data);
    expect([...data]).toEqual(expected);
  });
});

describe('SingleImageService', () => {
  it('puts the fallback image in the place of a ticket that cannot be drawn, and names it', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const surfaces = new FakeSurfaces();
    const broken = { id: 'b', title: 'x', checklist: null, breadcrumb: [] } as unknown as PrintItem;
    const images = await new SingleImageService(config, surfaces).convertToImages([item, broken, item]);
    expect(images.map((i) => [i.width, i.height])).toEqual([[464, 112], [200, 104], [464, 112]]);
    expect(images[1].heightMm).toBeUndefined();
    expect(error).toHaveBeenCalledTimes(1);
    expect(error.mock.calls[0][0]).toBe('Failed to generate image for item b:');
    const fallback = surfaces.created.find((s) => s.width === 200)!;
    expect(fallback.texts).toEqual([
      { text: 'Error generating image', x: 100, y: 50, font: '12px Arial', alpha: 1, align: 'center', baseline: 'alphabetic' },
    ]);
  });

  it('makes the fallback 100 pixels high without the multiple-of-8 rule', () => {
    const fallback = new SingleImageService({ ...config, enforceMultipleOf8: false }, new FakeSurfaces()).createFallbackImage();
    expect([fallback.width, fallback.height]).toEqual([200, 100]);
  });

  it('fails the whole list when even the fallback has no drawing context', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const surfaces = new FakeSurfaces();
    surfaces.noContextFor = () => true;
    await expect(new SingleImageService(config, surfaces).convertToImages([item])).rejects.toThrow('Could not create 2d context');
  });
});
