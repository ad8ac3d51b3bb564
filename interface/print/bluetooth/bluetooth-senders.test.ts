import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { PrintItem } from '../items/print-item';
import { bluetoothEncoderOptions, encodeDirectTickets, encodeImageTickets } from '../receipt';
import { SingleImageService } from '../render/single-image-service';
import { FakeSurfaces } from '../render/testing/fake-surfaces';
import { senderImageConfig } from '../service/sender-configs';
import { BluetoothDirectPrinter, BluetoothImagePrinter } from './bluetooth-senders';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const items: PrintItem[] = [
  { title: 'Buy milk', checklist: [], breadcrumb: ['Home', 'Project'] },
  { title: 'Errands', checklist: ['Post letter'], breadcrumb: [] },
];
const fontSizes = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
const advanced = { enabled: false, columns: 32, feedBeforeCut: 4, newline: '\\n', imageMode: 'column' } as const;
const common = { model: 'pos-5890', language: 'esc-pos', codepageMapping: 'zijang', advanced };

let jobs: number[][];
let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  fakeHost.reset();
  jobs = [];
  fakeHost.overrides.set('print_bluetooth', (args) => {
    jobs.push(args.data as number[]);
    return null;
  });
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe('Bluetooth senders', () => {
  it('writes the direct ticket stream of the recorded language and table in one call', async () => {
    await new BluetoothDirectPrinter({ ...common, fontSizes }).print(items);
    const options = bluetoothEncoderOptions('pos-5890', 'esc-pos', 'zijang', advanced);
    expect(jobs).toEqual([Array.from(encodeDirectTickets(items, options, fontSizes))]);
  });

  it('writes one bit image per ticket, drawn to multiples of 8 pixels, in one call', async () => {
    const imageConfig = senderImageConfig(undefined);
    const surfaces = new FakeSurfaces();
    const printer = new BluetoothImagePrinter({ ...common, imageConfig }, surfaces);
    await printer.print(items);
    const images = await new SingleImageService({ ...imageConfig, enforceMultipleOf8: true }, new FakeSurfaces()).convertToImages(items);
    expect(images.every((image) => image.width % 8 === 0 && image.height % 8 === 0)).toBe(true);
    const expected = encodeImageTickets(images, bluetoothEncoderOptions('pos-5890', 'esc-pos', 'zijang', advanced));
    expect(jobs).toEqual([Array.from(expected)]);
  });

  it.each([
    ['an empty model, before anything is sent', { model: '' }, undefined, 'Bluetooth direct printing failed: Unknown printer model'],
    ['the host text', {}, 'Printer is disconnected', 'Bluetooth direct printing failed: Printer is disconnected'],
  ])('fails with %s', async (_case, fields, hostError, message) => {
    if (hostError !== undefined) {
      fakeHost.overrides.set('print_bluetooth', () => {
        throw hostError;
      });
    }
    await expect(new BluetoothDirectPrinter({ ...common, ...fields, fontSizes }).print(items)).rejects.toThrow(new Error(message));
    expect(jobs).toEqual([]);
    expect(consoleError).toHaveBeenCalledWith('Failed to print directly to Bluetooth receipt printer:', expect.anything());
  });

  it('prefixes the image sender’s failures with its own text', async () => {
    const printer = new BluetoothImagePrinter({ ...common, model: 'nope', imageConfig: senderImageConfig(undefined) }, new FakeSurfaces());
    await expect(printer.print(items)).rejects.toThrow(new Error('Bluetooth image printing failed: Unknown printer model'));
    expect(consoleError).toHaveBeenCalledWith('Failed to print images to Bluetooth receipt printer:', expect.anything());
  });
});
