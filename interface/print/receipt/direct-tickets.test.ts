import { describe, expect, it } from 'vitest';
import type { PrintItem } from '../items/print-item';
import { encodeDirectTickets, type DirectFontSizes } from './direct-tickets';
import { bluetoothEncoderOptions, receiptEncoderOptions } from './encoder-options';
import { asText, count } from './testing/bytes';

const DEFAULT_SIZES: DirectFontSizes = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
const MILK: PrintItem = { id: 'm', title: 'Buy milk', checklist: ['eggs'], breadcrumb: ['Home', 'Project'] };

// ESC/POS: initialize, single-byte characters, font A; code table 0; character sizes.
const INIT = '\x1b@\x1c.\x1bM\x00';
const CP0 = '\x1bt\x00';
const SIZE = (n: number) => '\x1d!' + String.fromCharCode(((n - 1) << 4) | (n - 1));
const CUT = '\x1dV\x00';
const LE = '\n\r';

function direct(items: PrintItem[], options = receiptEncoderOptions('epson-tm-t88vi'), sizes = DEFAULT_SIZES) {
  return asText(encodeDirectTickets(items, options, sizes));
}

describe('direct tickets', () => {
  it('print breadcrumb lines, the title, the checklist, empty lines, the feed and the cut', () => {
    expect(direct([MILK])).toBe(
      [
        INIT + CP0 + 'Home >' + LE,
        CP0 + 'Project >' + LE,
        SIZE(3) + CP0 + 'Buy milk' + SIZE(1) + LE,
        SIZE(1) + LE,
        SIZE(2) + CP0 + '[ ] eggs' + SIZE(1) + LE,
        SIZE(1) + LE,
        LE,
        LE.repeat(4),
        CUT + LE,
      ].join(''),
    );
  });

  it('print a ticket without breadcrumb or checklist as title, two empty lines, feed and cut', () => {
    const out = direct([{ title: 'Call Ann', checklist: [], breadcrumb: [] }]);
    expect(out.slice(out.indexOf('Call Ann'))).toBe('Call Ann' + SIZE(1) + LE + SIZE(1) + LE + LE + LE.repeat(4) + CUT + LE);
  });

  it('put all tickets in one stream, one cut each', () => {
    const out = direct([MILK, { ...MILK, title: 'Bake bread' }, { ...MILK, title: 'Wash car' }]);
    expect(count(out, CUT)).toBe(3);
    expect(count(out, INIT)).toBe(1);
    expect(out.indexOf('Buy milk')).toBeLessThan(out.indexOf('Bake bread'));
    expect(out.indexOf('Bake bread')).toBeLessThan(out.indexOf('Wash car'));
  });

  it('print each kind of line at its own size', () => {
    const out = direct([MILK], bluetoothEncoderOptions('epson-tm-t88vi', 'esc-pos', 'default'), {
      breadcrumbSize: 2,
      titleSize: 2,
      checklistSize: 1,
    });
    expect(out).toContain(SIZE(2) + CP0 + 'Home >');
    expect(out).toContain(SIZE(2) + CP0 + 'Buy milk');
    expect(out).toContain(SIZE(1) + LE + CP0 + '[ ] eggs');
  });

  it('wrap a long title at spaces, counting the wide characters', () => {
    // 42 columns at triple width hold 14 characters a line.
    const out = direct([{ title: 'Repaint the garden fence before June', checklist: [], breadcrumb: [] }]);
    expect(out).toContain(CP0 + 'Repaint the' + SIZE(1) + LE);
    expect(out).toContain(CP0 + 'garden fence' + SIZE(1) + LE);
    expect(out).toContain(CP0 + 'before June' + SIZE(1) + LE);
  });

  it('encode characters through the code pages of the printer table, "zijang" being the "pos-5890" table', () => {
    const item: PrintItem = { title: 'Crème € Ж', checklist: [], breadcrumb: [] };
    const byModel = direct([item], bluetoothEncoderOptions('pos-5890', 'esc-pos', 'default'));
    expect(direct([item], bluetoothEncoderOptions('pos-5890', 'esc-pos', 'zijang'))).toBe(byModel);
    expect(direct([item], bluetoothEncoderOptions('epson-tm-t88vi', 'esc-pos', 'zijang'))).toBe(
      direct([item], bluetoothEncoderOptions('epson-tm-t88vi', 'esc-pos', 'pos-5890')),
    );
    // The epson table selects other code pages for the same characters.
    expect(direct([item], bluetoothEncoderOptions('pos-5890', 'esc-pos', 'epson'))).not.toBe(byModel);
    // A character that no page of the table has prints as "?".
    expect(direct([{ title: '漢', checklist: [], breadcrumb: [] }])).toContain('?');
  });

  it('fail with the encoder text before any byte exists', () => {
    expect(() =>
      encodeDirectTickets([MILK], receiptEncoderOptions('epson-tm-t88vi', { enabled: true, columns: 50 }), DEFAULT_SIZES),
    ).toThrow('The width of the paper must me either 32, 35, 42, 44 or 48 columns');
    expect(() =>
      encodeDirectTickets([MILK], receiptEncoderOptions('epson-tm-t88vi'), { ...DEFAULT_SIZES, titleSize: 9 }),
    ).toThrow('Width must be between 1 and 8');
  });

  // Whole streams of one ticket in each command language, as the pinned encoder writes them.
  it.each([
    [
      'esc-pos',
      receiptEncoderOptions('epson-tm-t88vi'),
      '\x1b@\x1c.\x1bM\x00\x1bt\x00A >\n\r\x1d!"\x1bt\x00T\x82\x1d!\x00\n\r\x1d!\x00\n\r\x1d!\x11\x1bt\x00[ ] x\x1d!\x00\n\r' +
        '\x1d!\x00\n\r\n\r\n\r\n\r\n\r\n\r\x1dV\x00\n\r',
    ],
    [
      'star-prnt',
      receiptEncoderOptions('star-tsp100iii'),
      '\x1b@\x18\x1b\x1dt\x00A >\n\r\x1bi\x02\x02\x1b\x1dt\x00T\xb0\x1bi\x00\x00\n\r\x1bi\x00\x00\n\r\x1bi\x01\x01\x1b\x1dt\x00[ ] x' +
        '\x1bi\x00\x00\n\r\x1bi\x00\x00\n\r\n\r\n\r\n\r\n\r\x1bd\x00\n\r',
    ],
    [
      'star-line',
      receiptEncoderOptions('star-tsp650'),
      '\x1b@\x18\x1b\x1dt\x00A >\n\r\x1bi\x02\x02\x1b\x1dt\x00T\xb0\x1bi\x00\x00\n\r\x1bi\x00\x00\n\r\x1bi\x01\x01\x1b\x1dt\x00[ ] x' +
        '\x1bi\x00\x00\n\r\x1bi\x00\x00\n\r\n\r\n\r\n\r\n\r\x1bd\x00\n\r',
    ],
  ])('write the %s stream byte for byte', (_language, options, expected) => {
    expect(direct([{ title: 'Té', checklist: ['x'], breadcrumb: ['A'] }], options)).toBe(expected);
  });
});
