import { describe, expect, it } from 'vitest';
import { PdfWriter, pdfNumber } from './pdf-writer';

describe('PdfWriter', () => {
  it('writes pages whose cross-reference offsets point at their objects', () => {
    const writer = new PdfWriter(210, 297);
    const jpeg = new Uint8Array([0xff, 0xd8, 0x00, 0x0a, 0xff, 0xd9]);
    const parts = [writer.start(), writer.page(jpeg, 1678, 2374), writer.page(jpeg, 1678, 2374), writer.finish()];
    const bytes = Buffer.concat(parts);
    const text = bytes.toString('latin1');
    const xref = Number(/startxref\n(\d+)/.exec(text)![1]);
    expect(text.slice(xref, xref + 4)).toBe('xref');
    const offsets = text.slice(xref).split('\n').slice(3).filter((l) => / n $/.test(l)).map((l) => Number(l.slice(0, 10)));
    expect(offsets).toHaveLength(9);
    offsets.forEach((offset, i) => expect(text.slice(offset).startsWith(`${i + 1} 0 obj`)).toBe(true));
    expect(text).toContain('/Count 2');
    expect(text).toContain('/MediaBox [0 0 595.2756 841.8898]');
    expect(text).toContain('/ViewerPreferences << /PrintArea /CropBox /PickTrayByPDFSize true >>');
    // The image covers the page's width from its top-left corner, keeping its proportions.
    expect(text).toContain(`595.2756 0 0 ${pdfNumber((2374 * 595.2756) / 1678)} 0 ${pdfNumber(841.8898 - (2374 * 595.2756) / 1678)} cm`);
    expect(bytes.indexOf(Buffer.from(jpeg))).toBeGreaterThan(0);
  });

  it.each([
    [595.27559, '595.2756'],
    [12, '12'],
    [0.5, '0.5'],
    [-0.00001, '0'],
  ])('writes %d as %s', (value, text) => {
    expect(pdfNumber(value)).toBe(text);
  });
});
