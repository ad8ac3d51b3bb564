// A ticket image as a PNG file, encoded by the web view's canvas.
import type { TicketImage } from '../render/ticket-image';
import { TEXT } from './texts';

export type PngEncoder = (image: TicketImage) => Promise<Uint8Array>;

export const imageDataToPng: PngEncoder = async (image) => {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  try {
    const context = canvas.getContext('2d');
    if (!context) throw new Error(TEXT.noPngContext);
    context.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
    const blob = await new Promise<Blob | null>((done) => canvas.toBlob(done, 'image/png'));
    if (blob === null) throw new Error(TEXT.noPngBlob);
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    canvas.width = 0;
    canvas.height = 0;
  }
};
