// A recording stand-in for the canvas: text advances are characters × 0.6 ×
// the font size, rectangles fill real pixels (opaque black or white), and
// every text, box and image drawn is recorded with its coordinates.
import type { Surface, SurfaceFactory } from '../surface';

export const ADVANCE_SHARE = 0.6;

export interface DrawnText {
  text: string;
  x: number;
  y: number;
  font: string;
  alpha: number;
  align: string;
  baseline: string;
}

export interface DrawnImage {
  source: FakeSurface;
  x: number;
  y: number;
  width: number;
  height: number;
}

export function fontSize(font: string): number {
  const match = /(\d+(?:\.\d+)?)px/.exec(font);
  return match ? Number(match[1]) : Number.NaN;
}

class FakeContext {
  font = '10px sans-serif';
  fillStyle = '#000000';
  strokeStyle = '#000000';
  lineWidth = 1;
  globalAlpha = 1;
  textAlign = 'start';
  textBaseline = 'alphabetic';
  imageSmoothingEnabled = true;
  constructor(private readonly surface: FakeSurface) {}

  measureText(text: string) {
    return { width: text.length * ADVANCE_SHARE * fontSize(this.font) };
  }
  fillText(text: string, x: number, y: number) {
    const { font, globalAlpha: alpha, textAlign: align, textBaseline: baseline } = this;
    this.surface.texts.push({ text, x, y, font, alpha, align, baseline });
  }
  strokeText(text: string, x: number, y: number) {
    this.surface.strokedTexts.push({ text, x, y, lineWidth: this.lineWidth, alpha: this.globalAlpha });
  }
  strokeRect(x: number, y: number, width: number, height: number) {
    this.surface.boxes.push({ x, y, width, height, lineWidth: this.lineWidth, style: this.strokeStyle });
  }
  fillRect(x: number, y: number, width: number, height: number) {
    const value = this.fillStyle === '#ffffff' ? 0xffffffff : 0xff000000;
    const { pixels, width: w, height: h } = this.surface;
    const words = new Uint32Array(pixels.buffer);
    const from = Math.max(0, Math.round(x));
    const to = Math.min(w, Math.round(x + width));
    for (let row = Math.max(0, Math.round(y)); row < Math.min(h, Math.round(y + height)); row++) {
      words.fill(value, row * w + from, row * w + to);
    }
  }
  getImageData(x: number, y: number, width: number, height: number) {
    if (x !== 0 || y !== 0 || width !== this.surface.width || height !== this.surface.height) throw new Error('partial read-back');
    return { data: new Uint8ClampedArray(this.surface.pixels) };
  }
  putImageData(image: { data: Uint8ClampedArray; width: number; height: number }, x: number, y: number) {
    this.surface.putImages.push({ x, y, width: image.width, height: image.height });
  }
  drawImage(source: FakeSurface, x: number, y: number, width: number, height: number) {
    this.surface.images.push({ source, x, y, width, height });
  }
}

export class FakeSurface implements Surface {
  readonly texts: DrawnText[] = [];
  readonly strokedTexts: { text: string; x: number; y: number; lineWidth: number; alpha: number }[] = [];
  readonly boxes: { x: number; y: number; width: number; height: number; lineWidth: number; style: string }[] = [];
  readonly images: DrawnImage[] = [];
  readonly putImages: { x: number; y: number; width: number; height: number }[] = [];
  readonly pixels: Uint8ClampedArray;
  released = false;
  private readonly context: FakeContext | null;
  constructor(
    public width: number,
    public height: number,
    withContext: boolean,
  ) {
    this.pixels = new Uint8ClampedArray(width * height * 4);
    this.context = withContext ? new FakeContext(this) : null;
  }
  getContext(): CanvasRenderingContext2D | null {
    return this.context as unknown as CanvasRenderingContext2D | null;
  }
}

export class FakeSurfaces implements SurfaceFactory {
  readonly created: FakeSurface[] = [];
  fontWaits = 0;
  /** Sizes of surfaces made without a drawing context. */
  noContextFor: (width: number, height: number) => boolean = () => false;

  create(width: number, height: number): FakeSurface {
    const surface = new FakeSurface(width, height, !this.noContextFor(width, height));
    this.created.push(surface);
    return surface;
  }
  release(surface: Surface): void {
    (surface as FakeSurface).released = true;
  }
  async fontsReady(): Promise<void> {
    this.fontWaits++;
  }
  async encodeJpeg(surface: Surface): Promise<Uint8Array> {
    return new TextEncoder().encode(`JPEG ${surface.width}x${surface.height}`);
  }
  /** The surfaces big enough to be tickets or pages (not the one-pixel measuring scratch). */
  drawn(): FakeSurface[] {
    return this.created.filter((s) => s.width > 1 || s.height > 1);
  }
}
