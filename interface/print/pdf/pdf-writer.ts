// A PDF document written as it grows: the header, then one page at a time
// (its JPEG image, content stream and page object), then the page tree, the
// catalog and the cross-reference table. Nothing of a page is kept once its
// bytes are handed out, so a document of any length costs one page of memory.

const POINTS_PER_MM = 72 / 25.4;
const CATALOG = 1;
const PAGES = 2;
const INFO = 3;
const PRODUCER = 'Quorvane';

const encoder = new TextEncoder();

/** A number as PDF writes it: at most four decimals, no trailing zeros. */
export function pdfNumber(value: number): string {
  const text = value.toFixed(4).replace(/\.?0+$/, '');
  return text === '-0' ? '0' : text;
}

function concat(parts: (string | Uint8Array)[]): Uint8Array {
  const chunks = parts.map((part) => (typeof part === 'string' ? encoder.encode(part) : part));
  const out = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

export class PdfWriter {
  private readonly offsets = new Map<number, number>();
  private readonly pageObjects: number[] = [];
  private nextObject = INFO + 1;
  private length = 0;
  private readonly width: number;
  private readonly height: number;

  /** Every page has this size (millimetres, portrait). */
  constructor(widthMm: number, heightMm: number) {
    this.width = widthMm * POINTS_PER_MM;
    this.height = heightMm * POINTS_PER_MM;
  }

  get pageCount(): number {
    return this.pageObjects.length;
  }

  start(): Uint8Array {
    return this.emit(['%PDF-1.4\n', new Uint8Array([0x25, 0xe2, 0xe3, 0xcf, 0xd3, 0x0a])]);
  }

  /** One page covered by a JPEG image of the given pixel size, placed at the top-left corner at the page's full width. */
  page(jpeg: Uint8Array, pixelWidth: number, pixelHeight: number): Uint8Array {
    const image = this.nextObject++;
    const content = this.nextObject++;
    const page = this.nextObject++;
    this.pageObjects.push(page);
    const drawnHeight = (pixelHeight * this.width) / pixelWidth;
    const stream = `q\n${pdfNumber(this.width)} 0 0 ${pdfNumber(drawnHeight)} 0 ${pdfNumber(this.height - drawnHeight)} cm\n/Im0 Do\nQ\n`;
    const parts: (string | Uint8Array)[] = [];
    const object = (id: number, body: (string | Uint8Array)[]) => {
      this.offsets.set(id, this.length + parts.reduce((sum, part) => sum + byteLength(part), 0));
      parts.push(`${id} 0 obj\n`, ...body, '\nendobj\n');
    };
    object(image, [
      `<< /Type /XObject /Subtype /Image /Width ${pixelWidth} /Height ${pixelHeight} /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ${jpeg.length} >>\nstream\n`,
      jpeg,
      '\nendstream',
    ]);
    object(content, [`<< /Length ${stream.length} >>\nstream\n${stream}endstream`]);
    object(page, [
      `<< /Type /Page /Parent ${PAGES} 0 R /MediaBox [0 0 ${pdfNumber(this.width)} ${pdfNumber(this.height)}] ` +
        `/Resources << /XObject << /Im0 ${image} 0 R >> /ProcSet [/PDF /ImageC] >> /Contents ${content} 0 R >>`,
    ]);
    return this.emit(parts);
  }

  /** The page tree, the catalog with its viewer preferences, and the cross-reference table. */
  finish(): Uint8Array {
    const parts: (string | Uint8Array)[] = [];
    const object = (id: number, body: string) => {
      this.offsets.set(id, this.length + parts.reduce((sum, part) => sum + byteLength(part), 0));
      parts.push(`${id} 0 obj\n${body}\nendobj\n`);
    };
    const kids = this.pageObjects.map((id) => `${id} 0 R`).join(' ');
    object(PAGES, `<< /Type /Pages /Kids [${kids}] /Count ${this.pageObjects.length} >>`);
    object(CATALOG, `<< /Type /Catalog /Pages ${PAGES} 0 R /ViewerPreferences << /PrintArea /CropBox /PickTrayByPDFSize true >> >>`);
    object(INFO, `<< /Producer (${PRODUCER}) >>`);
    const xref = this.length + parts.reduce((sum, part) => sum + byteLength(part), 0);
    const size = this.nextObject;
    let table = `xref\n0 ${size}\n0000000000 65535 f \n`;
    for (let id = 1; id < size; id++) table += `${String(this.offsets.get(id) ?? 0).padStart(10, '0')} 00000 n \n`;
    parts.push(table, `trailer\n<< /Size ${size} /Root ${CATALOG} 0 R /Info ${INFO} 0 R >>\nstartxref\n${xref}\n%%EOF\n`);
    return this.emit(parts);
  }

  private emit(parts: (string | Uint8Array)[]): Uint8Array {
    const bytes = concat(parts);
    this.length += bytes.length;
    return bytes;
  }
}

/** Every text of the document is ASCII: one byte a character. */
function byteLength(part: string | Uint8Array): number {
  return part.length;
}
