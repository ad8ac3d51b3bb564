import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { withSharedCodepageTables } from './shared-codepage-tables';
import { TicketEncoder } from './ticket-encoder';

// Characters of many code pages, so that tables are built (from the tables
// they extend) while the first stream of this file is encoded.
const LINES = ['Привет, мир', 'Γειά σου', 'Preis: 5 € – ñandú', 'ｱｲｳ', 'Ünïcödé ✓ 😀', 'Task 7: call the supplier'];

function encodeLines(encoder: { line(text: string): unknown }) {
  for (const text of LINES) encoder.line(text);
}

afterEach(() => vi.restoreAllMocks());

describe('sharing code-page tables while a stream is encoded', () => {
  it('gives the encoder’s own bytes, tables built on the way included, with a copy per table instead of per character', () => {
    const clone = vi.spyOn(globalThis, 'structuredClone');
    const ours = new TicketEncoder({ printerModel: 'epson-tm-t88vi' });
    ours.commands.initialize().codepage('auto');
    for (let n = 0; n < 20; n++) encodeLines(ours.commands);
    const bytes = ours.encode();
    const copies = clone.mock.calls.length;
    clone.mockClear();

    const theirs = new ReceiptPrinterEncoder({ printerModel: 'epson-tm-t88vi' });
    theirs.initialize().codepage('auto');
    for (let n = 0; n < 20; n++) encodeLines(theirs);
    expect(bytes).toEqual(theirs.encode());
    expect(copies).toBeLessThan(100);
    expect(clone.mock.calls.length).toBeGreaterThan(2000);
  });

  it('puts the global copy back, also when the work fails', () => {
    const clone = globalThis.structuredClone;
    expect(() =>
      withSharedCodepageTables(() => {
        throw new Error('Width must be between 1 and 8');
      }),
    ).toThrow('Width must be between 1 and 8');
    expect(globalThis.structuredClone).toBe(clone);
    const style = { bold: false };
    expect(withSharedCodepageTables(() => structuredClone(style))).not.toBe(style);
  });
});
