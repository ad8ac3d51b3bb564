// One print item drawn as one ticket bitmap.
import type { PrintItem } from '../items/print-item';
import { BINARY_TEXT_STROKE, CHECKBOX, COLOURS } from './constants';
import type { ImageConfig } from './image-config';
import { checkSettings, layoutTicket, type TicketLayout } from './layout';
import { canvasSurfaces, contextMeasurer, type SurfaceFactory } from './surface';
import { TEXT } from './texts';
import { applyThreshold } from './threshold';
import type { TicketImage } from './ticket-image';

/** The largest surface the web view draws (pixels); a larger canvas stays blank. */
export const SURFACE_LIMITS = { AREA: 268_435_456 } as const;

function draw(context: CanvasRenderingContext2D, layout: TicketLayout, binary: boolean): void {
  context.fillStyle = COLOURS.GROUND;
  context.fillRect(0, 0, layout.width, layout.height);
  context.imageSmoothingEnabled = false;
  context.textBaseline = 'top';
  context.fillStyle = COLOURS.INK;
  context.strokeStyle = COLOURS.INK;
  context.lineWidth = BINARY_TEXT_STROKE;
  for (const block of layout.blocks) {
    context.font = block.font;
    context.globalAlpha = block.alpha;
    for (const line of block.lines) {
      context.fillText(line.text, block.x, line.y);
      if (binary) context.strokeText(line.text, block.x, line.y);
    }
    context.globalAlpha = 1;
  }
  context.lineWidth = CHECKBOX.LINE_WIDTH;
  // Edges on pixel centres: the 1-pixel stroke covers one whole pixel row or column.
  for (const box of layout.boxes) context.strokeRect(Math.round(box.x) + 0.5, Math.round(box.y) + 0.5, box.side, box.side);
}

export async function renderTicket(item: PrintItem, config: ImageConfig, surfaces: SurfaceFactory): Promise<TicketImage> {
  checkSettings(config);
  await surfaces.fontsReady();
  // Text measures the same on any surface: a one-pixel scratch serves.
  const scratch = surfaces.create(1, 1);
  const measuring = scratch.getContext('2d');
  if (!measuring) throw new Error(TEXT.noContext);
  const layout = layoutTicket(item, config, contextMeasurer(measuring));
  surfaces.release(scratch);
  const { width, height } = layout;
  if (width * height > SURFACE_LIMITS.AREA) {
    throw new Error(TEXT.tooLarge(width, height));
  }
  const surface = surfaces.create(width, height);
  try {
    const context = surface.getContext('2d');
    if (!context) throw new Error(TEXT.noContext);
    draw(context, layout, config.forceBinaryColors === true);
    if (config.preventTrim) {
      context.fillStyle = COLOURS.INK;
      context.fillRect(0, height - 1, width, 1);
    }
    const { data } = context.getImageData(0, 0, width, height);
    if (config.forceBinaryColors) applyThreshold(data);
    return { data, width, height, widthMm: config.widthMm, heightMm: layout.heightMm, dpi: config.dpi };
  } finally {
    surfaces.release(surface);
  }
}

/** Draws one ticket on fresh surfaces of its own. */
export function renderTicketImage(item: PrintItem, config: ImageConfig): Promise<TicketImage> {
  return renderTicket(item, config, canvasSurfaces);
}
