// The image ticket stream: each ticket as one bit image followed by a cut,
// all tickets in one stream.
import type { TicketImage } from '../render/ticket-image';
import type { EncoderOptions } from './encoder-options';
import { TicketEncoder } from './ticket-encoder';

/** A pixel darker than this luminance prints as a dot. */
export const DOT_THRESHOLD = 128;

/** Tickets drawn with widths and heights that are multiples of 8; fails with the encoder's text before any byte exists. */
export function encodeImageTickets(images: readonly TicketImage[], options: EncoderOptions): Uint8Array {
  const encoder = new TicketEncoder(options);
  const commands = encoder.commands;
  commands.initialize().codepage('auto');
  for (const image of images) {
    // The encoder recognises plain records only.
    const pixels = { data: image.data, width: image.width, height: image.height };
    commands.image(pixels, image.width, image.height, 'threshold', DOT_THRESHOLD).cut();
  }
  return encoder.encode();
}
