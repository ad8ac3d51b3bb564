import { describe, expect, it } from 'vitest';
import { receiptEncoderOptions } from './encoder-options';
import type { TicketImage } from '../render/ticket-image';
import { encodeImageTickets } from './image-tickets';
import { asText, count } from './testing/bytes';

/** A white ticket whose listed rows are drawn in the given colour. */
function ticket(width: number, height: number, rows: number[] = [], rgb: [number, number, number] = [0, 0, 0]): TicketImage {
  const data = new Uint8ClampedArray(width * height * 4).fill(255);
  for (const y of rows) {
    for (let x = 0; x < width; x++) data.set([...rgb, 255], (y * width + x) * 4);
  }
  return { data, width, height };
}

const COLUMN_BAND = '\x1b*\x21';
const RASTER = '\x1dv0\x00';
const CUT = '\x1dV\x00';

describe('image tickets', () => {
  it('put every ticket in one stream as a bit image followed by a cut', () => {
    const out = asText(encodeImageTickets([ticket(16, 8, [0]), ticket(16, 8, [7])], receiptEncoderOptions('epson-tm-t88vi')));
    expect(count(out, COLUMN_BAND)).toBe(2);
    expect(count(out, CUT)).toBe(2);
    expect(out.indexOf(COLUMN_BAND)).toBeLessThan(out.indexOf(CUT));
    expect(out.lastIndexOf(COLUMN_BAND)).toBeGreaterThan(out.indexOf(CUT));
  });

  it('send column images in bands of 24 dots, a dot for each pixel darker than the threshold', () => {
    // 48 rows: two bands. Row 0 black; row 1 red (luminance 76: a dot); row 2 green (150: none,
    // though its plain average of 85 is dark).
    const image = ticket(8, 48, [0]);
    image.data.set([255, 0, 0, 255], 8 * 4);
    image.data.set([0, 255, 0, 255], 16 * 4);
    const out = asText(encodeImageTickets([image], receiptEncoderOptions('epson-tm-t88vi')));
    expect(count(out, COLUMN_BAND)).toBe(2);
    // ESC * 33, width low and high, then 3 bytes per column: column 0, then column 1.
    const columns = out.slice(out.indexOf(COLUMN_BAND) + 5);
    expect(columns.charCodeAt(0)).toBe(0b11000000);
    expect(columns.charCodeAt(3)).toBe(0b10000000);
  });

  it('send raster images for the models that take them, and when the settings ask', () => {
    const raster = asText(encodeImageTickets([ticket(16, 8, [0])], receiptEncoderOptions('pos-5890')));
    expect(count(raster, RASTER)).toBe(1);
    expect(count(raster, COLUMN_BAND)).toBe(0);
    // Width 2 bytes, height 8 rows, then row 0 all dots.
    expect(raster).toContain(RASTER + '\x02\x00\x08\x00\xff\xff');
    const asked = asText(
      encodeImageTickets([ticket(16, 8)], receiptEncoderOptions('epson-tm-t88vi', { enabled: true, imageMode: 'raster' })),
    );
    expect(count(asked, RASTER)).toBe(1);
  });

  it('lay transparent pixels over white', () => {
    const clear = { data: new Uint8ClampedArray(8 * 8 * 4), width: 8, height: 8 };
    const out = asText(encodeImageTickets([clear], receiptEncoderOptions('pos-5890')));
    expect(out).toContain(RASTER + '\x01\x00\x08\x00' + '\x00'.repeat(8));
  });

  it.each([
    ['width', ticket(12, 8), 'Width must be a multiple of 8'],
    ['height', ticket(8, 12), 'Height must be a multiple of 8'],
  ])('refuse a %s that is not a multiple of 8', (_name, image, message) => {
    expect(() => encodeImageTickets([image], receiptEncoderOptions('epson-tm-t88vi'))).toThrow(message);
  });
});
