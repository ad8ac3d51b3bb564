import { describe, expect, it } from 'vitest';
import type { PrintItem } from '../items/print-item';
import type { ImageConfig } from './image-config';
import { layoutTicket, type TicketLayout } from './layout';
import { ADVANCE_SHARE, fontSize } from './testing/fake-surfaces';
import { wrapTextLines } from './wrap';

const measurer = { measure: (text: string, font: string) => text.length * ADVANCE_SHARE * fontSize(font) };
const fonts = { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 };
/** The receipt settings of the line printer mode. */
const lp: ImageConfig = {
  dpi: 203, widthMm: 58, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2, fonts, enforceMultipleOf8: true,
};
const ticket = (fields: Partial<PrintItem>): PrintItem => ({ title: 'Buy milk', checklist: [], breadcrumb: [], ...fields });
const lines = (layout: TicketLayout) => layout.blocks.flatMap((b) => b.lines.map((l) => ({ ...l, x: b.x, font: b.font, alpha: b.alpha })));

describe('ticket layout', () => {
  it.each([
    ['a one-line title', ticket({}), 55.4, 56],
    ['a one-line breadcrumb more', ticket({ breadcrumb: ['Home'] }), 80.2, 88],
    ['three checklist entries more', ticket({ breadcrumb: ['Home'], checklist: ['a', 'b', 'c'] }), 159, 160],
    ['an empty title, which keeps its line', ticket({ title: '' }), 55.4, 56],
  ])('gives the lp ticket with %s its height', (_, item, content, height) => {
    const layout = layoutTicket(item, lp, measurer);
    expect(layout.width).toBe(464);
    expect(layout.contentHeight).toBeCloseTo(content, 9);
    expect(layout.height).toBe(height);
    expect(layout.heightMm).toBeCloseTo((height * 25.4) / 203, 9);
  });

  it.each([
    ['80 mm, snapped down', { widthMm: 80, enforceMultipleOf8: true }, 632],
    ['80 mm, unsnapped', { widthMm: 80, enforceMultipleOf8: false }, 639],
    ['58 mm, unsnapped', { widthMm: 58, enforceMultipleOf8: false }, 463],
    ['10 mm, drawn as 20 mm', { widthMm: 10, enforceMultipleOf8: true }, 160],
    ['250 mm, drawn as 200 mm', { widthMm: 250, enforceMultipleOf8: true }, 1592],
  ])('makes a ticket of %s as wide as the rule says', (_, change, width) => {
    expect(layoutTicket(ticket({}), { ...lp, ...change }, measurer).width).toBe(width);
  });

  it('wraps against the exact width when the width is not snapped', () => {
    // 463.54… − 64 = 399.54… px: 37 characters of 10.8 px (399.6) do not fit, 36 do.
    const config = { ...lp, enforceMultipleOf8: false };
    const fits = layoutTicket(ticket({ title: `${'x'.repeat(18)} ${'y'.repeat(17)}` }), config, measurer);
    const breaks = layoutTicket(ticket({ title: `${'x'.repeat(18)} ${'y'.repeat(18)}` }), config, measurer);
    expect(lines(fits)).toHaveLength(1);
    expect(lines(breaks)).toHaveLength(2);
  });

  it.each([
    ['millimetre paddings', { paddingLeftMm: 4, paddingTopMm: 2 }, 203, 32, 16],
    ['1.5 mm', { paddingLeftMm: 1.5, paddingTopMm: 1.5 }, 203, 12, 12],
    ['absent paddings at 203 dpi', { paddingLeftMm: undefined, paddingTopMm: undefined }, 203, 12, 16],
    ['absent paddings at 600 dpi', { paddingLeftMm: undefined, paddingTopMm: undefined }, 600, 12, 16],
    ['null paddings', { paddingLeftMm: null, paddingTopMm: null }, 203, 0, 0],
  ])('places the first line after %s', (_, paddings, dpi, x, y) => {
    const config: ImageConfig = { ...lp, dpi, ...paddings };
    for (const key of Object.keys(paddings) as (keyof ImageConfig)[]) if (config[key] === undefined) delete config[key];
    const [first] = lines(layoutTicket(ticket({}), config, measurer));
    expect([first.x, first.y]).toEqual([x, y]);
  });

  it('rounds the height up to whole millimetres without the rule', () => {
    const bare = { ...lp, enforceMultipleOf8: false, paddingTopMm: 0, paddingBottomMm: 0 };
    const tall = layoutTicket(ticket({}), { ...bare, fonts: { ...fonts, titleSize: 100 / 1.3 } }, measurer);
    expect([tall.heightMm, tall.height]).toEqual([13, 104]);
    const low = layoutTicket(ticket({}), { ...bare, fonts: { ...fonts, titleSize: 5 } }, measurer);
    expect([low.heightMm, low.height]).toEqual([2, 16]);
  });

  it('lays out breadcrumb, title and checklist with their gaps, fonts and boxes', () => {
    const layout = layoutTicket(ticket({ breadcrumb: ['Home', 'Project'], checklist: ['one', 'two'] }), lp, measurer);
    expect(lines(layout)).toEqual([
      { text: 'Home > Project', x: 32, y: 16, font: '400 12px Geist Mono, monospace', alpha: 0.9 },
      { text: 'Buy milk', x: 32, y: 16 + 16.8 + 8, font: '700 18px Geist Mono, monospace', alpha: 1 },
      { text: 'one', x: 32 + 14 + 10, y: expect.closeTo(76.2, 9), font: '400 14px Geist Mono, monospace', alpha: 1 },
      { text: 'two', x: 56, y: expect.closeTo(99.8, 9), font: '400 14px Geist Mono, monospace', alpha: 1 },
    ]);
    expect(layout.boxes).toEqual([
      { x: 32, y: expect.closeTo(76.2 + 0.12 * 14, 9), side: 14 },
      { x: 32, y: expect.closeTo(99.8 + 0.12 * 14, 9), side: 14 },
    ]);
    // The last line ends exactly where the measured content ends.
    expect(99.8 + 19.6 + 16).toBeCloseTo(layout.contentHeight, 9);
  });

  it('wraps checklist entries at the width less the box, and grows by the box when the text is shorter', () => {
    // 400 − 14 − 10 = 376 px for 8.4 px characters: 44 fit.
    const entry = `${'a'.repeat(30)} ${'b'.repeat(20)}`;
    const layout = layoutTicket(ticket({ checklist: [entry], title: 'T' }), { ...lp, fonts: { ...fonts, checklistSize: 14 } }, measurer);
    expect(lines(layout).slice(1).map((l) => l.text)).toEqual(['a'.repeat(30), 'b'.repeat(20)]);
    const big = layoutTicket(ticket({ checklist: ['x'] }), lp, { measure: () => 0 });
    const small = layoutTicket(ticket({ checklist: ['x'] }), { ...lp, fonts: { ...fonts, checklistSize: 10 } }, { measure: () => 0 });
    expect(big.contentHeight - small.contentHeight).toBeCloseTo(1.4 * 4, 9);
  });

  it('puts each word on its own line when the paddings leave no text area', () => {
    const config = { ...lp, widthMm: 20, paddingLeftMm: 20, paddingRightMm: 20 };
    expect(lines(layoutTicket(ticket({ title: 'a b c' }), config, measurer)).map((l) => l.text)).toEqual(['a', 'b', 'c']);
  });

  it('fails with a clear text on settings it cannot draw', () => {
    expect(() => layoutTicket(ticket({}), { ...lp, dpi: 0 }, measurer)).toThrow('Cannot draw a ticket at a resolution of 0 dpi');
    expect(() => layoutTicket(ticket({}), { ...lp, fonts: { ...fonts, titleSize: undefined as unknown as number } }, measurer)).toThrow(
      'Cannot draw a ticket with a titleSize of undefined pixels',
    );
  });
});

describe('word wrap', () => {
  const chars = (text: string) => text.length;
  it.each([
    ['splits at single spaces only', 'ab cd\tef gh\nij', 5, ['ab', 'cd\tef', 'gh\nij']],
    ['keeps a word wider than the line whole', 'abcdefghij kl', 5, ['abcdefghij', 'kl']],
    ['drops leading spaces', '  ab cd', 5, ['ab cd']],
    ['keeps runs of spaces inside a line', 'ab  cd', 10, ['ab  cd']],
    ['gives one empty line for nothing', '', 5, ['']],
    ['gives one empty line for spaces only', '    ', 5, ['']],
  ])('%s', (_, text, width, expected) => {
    expect(wrapTextLines(text, width, chars)).toEqual(expected);
  });
});
