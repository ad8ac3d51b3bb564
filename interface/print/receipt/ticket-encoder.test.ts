import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import { describe, expect, it } from 'vitest';
import { NEWLINE_CRLF, NEWLINE_LF } from '../../core/settings-schema';
import { bluetoothEncoderOptions, receiptEncoderOptions, type AdvancedSettings } from './encoder-options';
import { PRINTER_MODELS } from './printer-models';
import { TicketEncoder } from './ticket-encoder';
import { asText, count } from './testing/bytes';

// The printer models the settings offer: language, code-page table, columns,
// feed before cut (0: none), image mode and line end.
const MODELS: [string, string, string, number, number, string, string][] = [
  ['bixolon-srp350', 'esc-pos', 'bixolon/legacy', 42, 4, 'column', '\n\r'],
  ['bixolon-srp350iii', 'esc-pos', 'bixolon', 42, 4, 'column', '\n\r'],
  ['citizen-ct-s310ii', 'esc-pos', 'citizen', 48, 3, 'column', '\n\r'],
  ['epson-tm-m30ii', 'esc-pos', 'epson', 48, 4, 'column', '\n\r'],
  ['epson-tm-m30iii', 'esc-pos', 'epson', 48, 4, 'column', '\n\r'],
  ['epson-tm-p20ii', 'esc-pos', 'epson', 32, 3, 'raster', '\n\r'],
  ['epson-tm-t20ii', 'esc-pos', 'epson', 48, 4, 'column', '\n\r'],
  ['epson-tm-t20iii', 'esc-pos', 'epson', 48, 4, 'column', '\n\r'],
  ['epson-tm-t20iv', 'esc-pos', 'epson', 48, 4, 'column', '\n\r'],
  ['epson-tm-t70', 'esc-pos', 'epson/legacy', 42, 4, 'raster', '\n\r'],
  ['epson-tm-t70ii', 'esc-pos', 'epson', 42, 4, 'raster', '\n\r'],
  ['epson-tm-t88ii', 'esc-pos', 'epson/legacy', 42, 4, 'column', '\n\r'],
  ['epson-tm-t88iii', 'esc-pos', 'epson/legacy', 42, 4, 'column', '\n\r'],
  ['epson-tm-t88iv', 'esc-pos', 'epson/legacy', 42, 4, 'column', '\n\r'],
  ['epson-tm-t88v', 'esc-pos', 'epson', 42, 4, 'column', '\n\r'],
  ['epson-tm-t88vi', 'esc-pos', 'epson', 42, 4, 'column', '\n\r'],
  ['epson-tm-t88vii', 'esc-pos', 'epson', 42, 4, 'column', '\n\r'],
  ['fujitsu-fp1000', 'esc-pos', 'fujitsu', 48, 4, 'column', '\n\r'],
  ['hp-a779', 'esc-pos', 'hp', 44, 4, 'column', '\n'],
  ['metapace-t1', 'esc-pos', 'metapace', 42, 4, 'column', '\n\r'],
  ['mpt-ii', 'esc-pos', 'mpt', 48, 0, 'column', '\n\r'],
  ['pos-5890', 'esc-pos', 'pos-5890', 32, 1, 'raster', '\n\r'],
  ['pos-8360', 'esc-pos', 'pos-8360', 48, 4, 'raster', '\n\r'],
  ['star-mc-print2', 'star-prnt', 'star', 32, 3, 'column', '\n\r'],
  ['star-mpop', 'star-prnt', 'star', 32, 3, 'column', '\n\r'],
  ['star-sm-l200', 'star-prnt', 'star', 32, 0, 'column', '\n\r'],
  ['star-tsp100iii', 'star-prnt', 'star', 48, 3, 'column', '\n\r'],
  ['star-tsp100iv', 'star-prnt', 'star', 48, 3, 'column', '\n\r'],
  ['star-tsp650', 'star-line', 'star', 48, 3, 'column', '\n\r'],
  ['star-tsp650ii', 'star-line', 'star', 48, 3, 'column', '\n\r'],
  ['xprinter-xp-n160ii', 'esc-pos', 'xprinter', 48, 4, 'column', '\n\r'],
  ['xprinter-xp-t80q', 'esc-pos', 'xprinter', 48, 4, 'column', '\n\r'],
  ['youku-58t', 'esc-pos', 'youku', 32, 0, 'column', '\n\r'],
];

const ESC_POS_CUT = '\x1dV\x00';
const ESC_POS_CP437 = '\x1bt\x00';

/** One line of text and a cut: the line ends and feed lines as they come out. */
function lineAndCut(encoder: TicketEncoder): string {
  encoder.commands.line('x').cut();
  return asText(encoder.encode());
}

describe('the encoder', () => {
  it('knows exactly the models the settings offer', () => {
    const ids = ReceiptPrinterEncoder.printerModels.map((m) => m.id).sort();
    expect(ids).toEqual(MODELS.map((m) => m[0]).sort());
    expect(ids).toEqual(PRINTER_MODELS.map((m) => m.value).sort());
  });

  it.each(MODELS)('%s: %s, %s, %i columns, feed %i, %s images', (id, language, codepages, columns, feed, imageMode, lineEnd) => {
    const encoder = new TicketEncoder(receiptEncoderOptions(id));
    expect(encoder.commands.language).toBe(language);
    expect(encoder.commands.columns).toBe(columns);
    expect(encoder.commands.printerCapabilities.codepages).toBe(codepages);
    expect(encoder.commands.printerCapabilities.images?.mode ?? 'column').toBe(imageMode);
    const out = lineAndCut(encoder);
    // "x", its line end, the feed lines, then the cut on a line of its own.
    expect(out.slice(out.indexOf('x') + 1, out.indexOf('x') + 1 + lineEnd.length * (feed + 1))).toBe(
      lineEnd.repeat(feed + 1),
    );
    expect(out.endsWith(lineEnd)).toBe(true);
  });

  it.each([
    ['an empty model', receiptEncoderOptions(''), 'Unknown printer model'],
    ['no model at all', receiptEncoderOptions(undefined), 'Unknown printer model'],
    ['a name the model table inherits', receiptEncoderOptions('constructor'), 'Unknown printer model'],
    ['a language outside the three', receiptEncoderOptions('epson-tm-t88vi', { enabled: true, language: 'zpl' }), 'The specified language is not supported'],
    ['50 columns', receiptEncoderOptions('epson-tm-t88vi', { enabled: true, columns: 50 }), 'The width of the paper must me either 32, 35, 42, 44 or 48 columns'],
    ['a Star language on an ESC/POS model', receiptEncoderOptions('epson-tm-t88vi', { enabled: true, language: 'star-prnt' }), 'Unknown codepage mapping'],
    ['a table of the other language', bluetoothEncoderOptions('star-tsp650', 'star-line', 'epson'), 'Unknown codepage mapping'],
    ['an empty Bluetooth model', bluetoothEncoderOptions('', 'esc-pos', 'default'), 'Unknown printer model'],
  ])('refuses %s', (_name, options, message) => {
    expect(() => new TicketEncoder(options)).toThrow(new Error(message));
  });

  it('writes the same bytes as the encoder for its own line ends', () => {
    for (const advanced of [undefined, { enabled: true, newline: NEWLINE_LF }]) {
      for (const model of ['epson-tm-t88vi', 'star-tsp100iii', 'star-tsp650', 'mpt-ii', 'hp-a779']) {
        const ours = new TicketEncoder(receiptEncoderOptions(model, advanced));
        const theirs = new ReceiptPrinterEncoder(receiptEncoderOptions(model, advanced));
        for (const e of [ours.commands, theirs]) e.initialize().codepage('auto').size(2, 2).line('Crème brûlée').size(1, 1).newline().cut();
        expect(ours.encode()).toEqual(theirs.encode());
      }
    }
  });

  it.each<[string, AdvancedSettings | undefined, string]>([
    ['the model line end with advanced settings off', { enabled: false, newline: NEWLINE_CRLF }, '\n\r'],
    ['LF', { enabled: true, newline: NEWLINE_LF }, '\n'],
    ['CR LF', { enabled: true, newline: NEWLINE_CRLF }, '\r\n'],
  ])('ends every line with %s', (_name, advanced, lineEnd) => {
    const encoder = new TicketEncoder(receiptEncoderOptions('epson-tm-t88vi', advanced));
    encoder.commands.line('one').line('two').cut();
    const out = asText(encoder.encode());
    expect(out).toBe(`${ESC_POS_CP437}one${lineEnd}two${lineEnd}${lineEnd.repeat(4)}${ESC_POS_CUT}${lineEnd}`);
  });

  it('takes the advanced settings only when they are on, a feed of 0 included', () => {
    const feedsOf = (advanced: AdvancedSettings) => {
      const out = lineAndCut(new TicketEncoder(receiptEncoderOptions('epson-tm-t88vi', advanced)));
      return count(out.slice(0, out.indexOf(ESC_POS_CUT)), '\n\r') - 1;
    };
    expect(feedsOf({ enabled: false, feedBeforeCut: 0 })).toBe(4);
    expect(feedsOf({ enabled: true, feedBeforeCut: 0 })).toBe(0);
    expect(feedsOf({ enabled: true, feedBeforeCut: 7 })).toBe(7);
    // Columns of 0 mean "not given": the model's 42 stay.
    expect(new TicketEncoder(receiptEncoderOptions('epson-tm-t88vi', { enabled: true, columns: 0 })).commands.columns).toBe(42);
    expect(new TicketEncoder(receiptEncoderOptions('epson-tm-t88vi', { enabled: true, columns: 48 })).commands.columns).toBe(48);
  });

  it('gives the Bluetooth printer its recorded language and table, "default" leaving the model table', () => {
    expect(bluetoothEncoderOptions('pos-5890', 'esc-pos', 'default')).toEqual({ printerModel: 'pos-5890', language: 'esc-pos' });
    expect(bluetoothEncoderOptions('pos-5890', 'esc-pos', '')).toEqual({ printerModel: 'pos-5890', language: 'esc-pos' });
    expect(bluetoothEncoderOptions('pos-5890', 'esc-pos', 'zijang')).toEqual({
      printerModel: 'pos-5890',
      language: 'esc-pos',
      codepageMapping: 'zijang',
    });
    // The Bluetooth block has no language of its own among the advanced settings.
    expect(bluetoothEncoderOptions('pos-5890', 'esc-pos', 'default', { enabled: true, language: 'star-line' }).language).toBe('esc-pos');
  });
});
