// The live preview: the sample ticket drawn by the ticket renderer with the
// hosting panel's options, shown at half its pixel size or narrower. A render
// that a newer change, or closing the panel, overtakes is dropped unseen.
import { useLayoutEffect, useRef } from 'react';
import { renderTicketImage, type ImageConfig, type TicketImage } from '../render';
import { SAMPLE_TICKET, SETTINGS_TEXTS } from './texts';

/** The largest display scale of the ticket's pixels. */
const MAX_SCALE = 0.5;

/** The canvas's display size for an area C layout pixels wide: s = min(0.5, C / W). */
export function previewSize(areaWidth: number, width: number, height: number): { width: number; height: number } {
  const scale = Math.min(MAX_SCALE, Math.max(1, areaWidth) / width);
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

function paint(canvas: HTMLCanvasElement, area: HTMLElement, image: TicketImage): void {
  canvas.width = image.width;
  canvas.height = image.height;
  const shown = previewSize(area.clientWidth, image.width, image.height);
  canvas.style.width = `${shown.width}px`;
  canvas.style.height = `${shown.height}px`;
  canvas.getContext('2d')?.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
  // How many pictures the canvas has shown: what tests and benchmarks wait for.
  canvas.dataset.drawn = String(Number(canvas.dataset.drawn ?? 0) + 1);
}

export function TicketPreview({ options }: { options: ImageConfig }) {
  const area = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  // Options arrive as a new record on every redraw of the panel: compare by value.
  const key = JSON.stringify(options);
  // Started before the browser paints, so that a change is drawn in the frame it was made in.
  useLayoutEffect(() => {
    let current = true;
    renderTicketImage(SAMPLE_TICKET, JSON.parse(key) as ImageConfig).then(
      (image) => {
        if (current && canvas.current && area.current) paint(canvas.current, area.current, image);
      },
      (error: unknown) => {
        if (current) console.error(SETTINGS_TEXTS.renderFailed, error);
      },
    );
    return () => {
      current = false;
    };
  }, [key]);
  return (
    <div ref={area} className="ticket-preview">
      <canvas ref={canvas} className="ticket-preview__canvas" />
    </div>
  );
}
