// The drawing surfaces of the renderer and the page composer: canvases of the
// web view, behind a small factory so that tests can record the drawing.
import { FONT_LOAD_SIZE, FONT_RANGE_SAMPLE, FONT_WEIGHT } from './constants';
import { canvasFont } from './layout';
import { TEXT } from './texts';

/** What the renderer needs of a canvas. */
export interface Surface {
  width: number;
  height: number;
  getContext(kind: '2d'): CanvasRenderingContext2D | null;
}

export interface SurfaceFactory {
  create(width: number, height: number): Surface;
  /** Drops a surface's pixels at once rather than at the next collection. */
  release(surface: Surface): void;
  /** Resolves once the ticket font's faces are loaded, for every range and weight it is drawn in. */
  fontsReady(): Promise<void>;
  /** The surface's pixels as a JPEG file of the given quality (0 to 1). */
  encodeJpeg(surface: Surface, quality: number): Promise<Uint8Array>;
}

/** Loaded once, before the first ticket is drawn. */
let fontsLoaded: Promise<void> | undefined;

export const canvasSurfaces: SurfaceFactory = {
  create(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    return canvas;
  },
  release(surface) {
    surface.width = 0;
    surface.height = 0;
  },
  fontsReady() {
    const faces = typeof document === 'undefined' ? undefined : document.fonts;
    if (faces === undefined) return Promise.resolve();
    fontsLoaded ??= Promise.all(
      [FONT_WEIGHT.REGULAR, FONT_WEIGHT.TITLE].map((weight) => faces.load(canvasFont(weight, FONT_LOAD_SIZE), FONT_RANGE_SAMPLE)),
    ).then(
      () => undefined,
      (error: unknown) => {
        fontsLoaded = undefined;
        throw error;
      },
    );
    return fontsLoaded;
  },
  async encodeJpeg(surface, quality) {
    const blob = await new Promise<Blob | null>((done) => (surface as HTMLCanvasElement).toBlob(done, 'image/jpeg', quality));
    if (blob === null) throw new Error(TEXT.encodingFailed);
    return new Uint8Array(await blob.arrayBuffer());
  },
};

/** Measures with the context's own text engine, switching its font only when it changes. */
export function contextMeasurer(context: CanvasRenderingContext2D): { measure(text: string, font: string): number } {
  let current = '';
  return {
    measure(text, font) {
      if (font !== current) {
        context.font = font;
        current = font;
      }
      return context.measureText(text).width;
    },
  };
}
