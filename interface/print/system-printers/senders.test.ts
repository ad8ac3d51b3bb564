import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NEWLINE_CRLF } from '../../core/settings-schema';
import { fakeHost } from '../../core/testing/fake-host';
import type { PrintItem } from '../items/print-item';
import { encodeDirectTickets, encodeImageTickets, receiptEncoderOptions } from '../receipt';
import { asText, count } from '../receipt/testing/bytes';
import { SingleImageService } from '../render/single-image-service';
import { FakeSurfaces } from '../render/testing/fake-surfaces';
import type { TicketImage } from '../render/ticket-image';
import type { LpImagePrinterConfig, ReceiptDirectPrinterConfig, ReceiptImagePrinterConfig, SenderImageConfig } from '../service/sender-configs';
import { LpImagePrinter, paperMm } from './lp-image-printer';
import { ReceiptDirectPrinter, ReceiptImagePrinter } from './receipt-printers';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let consoleError: ReturnType<typeof vi.spyOn>;
/** Every call of a host command: its name and arguments. */
let calls: { cmd: string; args: Record<string, unknown> }[];

function answer(cmd: string, reply: (n: number) => unknown = () => null) {
  let n = 0;
  fakeHost.overrides.set(cmd, (args) => {
    calls.push({ cmd, args });
    return reply(n++);
  });
}

beforeEach(() => {
  fakeHost.reset();
  calls = [];
  answer('print');
  answer('print_image_to_printer');
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const MILK: PrintItem = { id: 'm', title: 'Buy milk', checklist: ['eggs'], breadcrumb: ['Home', 'Project'] };
const BREAD: PrintItem = { id: 'b', title: 'Bake bread', checklist: [], breadcrumb: [] };
const SIZES = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
const ADVANCED_OFF = { enabled: false, language: 'esc-pos', columns: 48, feedBeforeCut: 4, newline: '\\n', imageMode: 'column' } as const;
const IMAGE: SenderImageConfig = {
  dpi: 203,
  widthMm: 58,
  fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
  forceBinaryColors: true,
};

const direct = (change: Partial<ReceiptDirectPrinterConfig> = {}): ReceiptDirectPrinterConfig => ({
  printerId: 'Receipt Raw',
  model: 'epson-tm-t88vi',
  fontSizes: SIZES,
  advanced: ADVANCED_OFF,
  ...change,
});
const image = (change: Partial<ReceiptImagePrinterConfig> = {}): ReceiptImagePrinterConfig => ({
  printerId: 'Receipt Raw',
  model: 'epson-tm-t88vi',
  imageConfig: IMAGE,
  advanced: ADVANCED_OFF,
  ...change,
});
const lp = (change: Partial<LpImagePrinterConfig> = {}): LpImagePrinterConfig => ({
  printerId: 'Capture',
  preventTrim: true,
  imageConfig: IMAGE,
  ...change,
});

describe('the receipt printer senders', () => {
  it('send the whole direct stream in one job, as a plain array of the encoder’s bytes', async () => {
    const advanced = { ...ADVANCED_OFF, enabled: true, newline: NEWLINE_CRLF } as const;
    await new ReceiptDirectPrinter(direct({ advanced })).print([MILK, BREAD]);
    expect(calls).toHaveLength(1);
    const { printer, data } = calls[0].args as { printer: string; data: number[] };
    expect(printer).toBe('Receipt Raw');
    expect(Array.isArray(data)).toBe(true);
    expect(data).toEqual([...encodeDirectTickets([MILK, BREAD], receiptEncoderOptions('epson-tm-t88vi', advanced), SIZES)]);
    expect(asText(Uint8Array.from(data))).toContain('Home >\r\n\x1bt\x00Project >\r\n');
  });

  it('send the tickets as bit images a multiple of 8 wide and high, one stream, a cut after each', async () => {
    const surfaces = new FakeSurfaces();
    await new ReceiptImagePrinter(image(), surfaces).print([MILK, BREAD]);
    expect(calls).toHaveLength(1);
    const images = await new SingleImageService({ ...IMAGE, enforceMultipleOf8: true }, new FakeSurfaces()).convertToImages([MILK, BREAD]);
    expect(images.map((i) => [i.width % 8, i.height % 8])).toEqual([[0, 0], [0, 0]]);
    const data = calls[0].args.data as number[];
    expect(data).toEqual([...encodeImageTickets(images, receiptEncoderOptions('epson-tm-t88vi'))]);
    expect(count(asText(Uint8Array.from(data)), '\x1dV\x00')).toBe(2);
  });

  const refusals: [string, () => Promise<void>, string][] = [
    ['50 columns', () => new ReceiptDirectPrinter(direct({ advanced: { ...ADVANCED_OFF, enabled: true, columns: 50 } })).print([MILK]),
      'Direct printing failed: The width of the paper must me either 32, 35, 42, 44 or 48 columns'],
    ['a Star language on an ESC/POS model', () => new ReceiptDirectPrinter(direct({ advanced: { ...ADVANCED_OFF, enabled: true, language: 'star-prnt' } })).print([MILK]),
      'Direct printing failed: Unknown codepage mapping'],
    ['no model', () => new ReceiptImagePrinter(image({ model: '' }), new FakeSurfaces()).print([MILK]),
      'Image printing failed: Unknown printer model'],
    ['a character size outside the schema', () => new ReceiptDirectPrinter(direct({ fontSizes: { ...SIZES, titleSize: 8 } })).print([MILK]),
      'Direct printing failed: Invalid value for printing.receipt.direct.fonts.titleSize: Expected union value'],
    ['a feed outside the schema, though advanced settings are off', () => new ReceiptDirectPrinter(direct({ advanced: { ...ADVANCED_OFF, feedBeforeCut: 500 } })).print([MILK]),
      'Direct printing failed: Invalid value for printing.receipt.advanced.feedBeforeCut: Expected number to be less or equal to 20'],
    ['a line end that is no escape text', () => new ReceiptDirectPrinter(direct({ advanced: { ...ADVANCED_OFF, enabled: true, newline: '\n' as typeof NEWLINE_CRLF } })).print([MILK]),
      'Direct printing failed: Invalid value for printing.receipt.advanced.newline: Expected union value'],
    ['a resolution outside the schema', () => new ReceiptImagePrinter(image({ imageConfig: { ...IMAGE, dpi: 6000 } }), new FakeSurfaces()).print([MILK]),
      'Image printing failed: Invalid value for printing.receipt.image.dpi: Expected number to be less or equal to 600'],
    ['a font size that is no number', () => new LpImagePrinter(lp({ imageConfig: { ...IMAGE, fonts: { ...IMAGE.fonts, titleSize: Number.NaN } } }), { surfaces: new FakeSurfaces() }).print([MILK]),
      'LP image printing failed: Invalid value for printing.lp.image.fonts.titleSize: Expected number'],
    ['paper wider than the schema allows', () => new LpImagePrinter(lp({ imageConfig: { ...IMAGE, widthMm: 500 } }), { surfaces: new FakeSurfaces() }).print([MILK]),
      'LP image printing failed: Invalid value for printing.lp.image.widthMm: Expected number to be less or equal to 200'],
  ];
  it.each(refusals)('refuse %s before anything is sent', async (_name, print, message) => {
    await expect(print()).rejects.toThrow(new Error(message));
    expect(calls).toEqual([]);
    expect(consoleError).toHaveBeenCalledWith(expect.stringMatching(/^Failed to print /), expect.any(Error));
  });

  it('pass the host’s text on after their prefix', async () => {
    const notFound = `Printer 'nope' not found. Available printers: ["Receipt Raw"]`;
    answer('print', () => {
      throw notFound;
    });
    await expect(new ReceiptDirectPrinter(direct({ printerId: 'nope' })).print([MILK])).rejects.toThrow(new Error(`Direct printing failed: ${notFound}`));
    expect(consoleError).toHaveBeenCalledWith('Failed to print directly to receipt printer:', notFound);
  });
});

describe('the CUPS image sender', () => {
  /** A PNG encoder that records the images it is given. */
  function recordingPng() {
    const encoded: TicketImage[] = [];
    const toPng = async (ticket: TicketImage) => {
      encoded.push(ticket);
      return Uint8Array.of(0x89, encoded.length);
    };
    return { encoded, toPng };
  }
  const lastRow = (t: TicketImage) => t.data.slice((t.height - 1) * t.width * 4, t.height * t.width * 4);

  it('sends one PNG job per ticket, in order, each on paper as long as its ticket', async () => {
    const png = recordingPng();
    await new LpImagePrinter(lp(), { surfaces: new FakeSurfaces(), toPng: png.toPng }).print([MILK, BREAD]);
    expect(calls.map((c) => c.args)).toEqual(
      png.encoded.map((t, n) => ({ printerName: 'Capture', pngData: [0x89, n + 1], widthMm: 58, heightMm: Math.ceil(t.heightMm!) })),
    );
    expect(png.encoded.map((t) => [t.width, t.width % 8, t.height % 8])).toEqual([[464, 0, 0], [464, 0, 0]]);
    // Prevent Trim draws the last row black.
    expect(lastRow(png.encoded[0]).filter((_, i) => i % 4 !== 3).every((v) => v === 0)).toBe(true);
  });

  it('leaves the last row white without Prevent Trim', async () => {
    const png = recordingPng();
    await new LpImagePrinter(lp({ preventTrim: false }), { surfaces: new FakeSurfaces(), toPng: png.toPng }).print([BREAD]);
    expect(lastRow(png.encoded[0]).every((v) => v === 255)).toBe(true);
  });

  it('stops at the first job the host refuses: the earlier ones stay sent, the later ones are never sent', async () => {
    answer('print_image_to_printer', (n) => {
      if (n === 1) throw `Printing on 'Capture' through the printers library failed: "cupsPrintFile failed"`;
      return null;
    });
    const png = recordingPng();
    const printing = new LpImagePrinter(lp(), { surfaces: new FakeSurfaces(), toPng: png.toPng }).print([MILK, BREAD, MILK]);
    await expect(printing).rejects.toThrow(
      new Error(`LP image printing failed: Printing on 'Capture' through the printers library failed: "cupsPrintFile failed"`),
    );
    expect(calls).toHaveLength(2);
    expect(png.encoded).toHaveLength(2);
  });

  it.each([
    ['a ticket of its settings', { data: new Uint8ClampedArray(), width: 464, height: 56, widthMm: 58, heightMm: 7.007 }, { widthMm: 58, heightMm: 8 }],
    ['the fallback ticket, from its pixels', { data: new Uint8ClampedArray(), width: 200, height: 104 }, { widthMm: 26, heightMm: 14 }],
  ])('measures the paper of %s in whole millimetres, rounded up', (_name, ticket, paper) => {
    expect(paperMm(ticket, 203)).toEqual(paper);
  });
});
