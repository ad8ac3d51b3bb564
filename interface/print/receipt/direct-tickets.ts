// The direct ticket stream: each ticket as text and printer commands, all
// tickets in one stream.
import type { PrintItem } from '../items/print-item';
import type { EncoderOptions } from './encoder-options';
import { TicketEncoder } from './ticket-encoder';

/** Character size multipliers (width and height) of the three kinds of line. */
export interface DirectFontSizes {
  breadcrumbSize: number;
  titleSize: number;
  checklistSize: number;
}

export const BREADCRUMB_SUFFIX = ' >';
export const CHECKBOX_PREFIX = '[ ] ';

/** Fails with the encoder's text before any byte exists. */
export function encodeDirectTickets(
  items: readonly PrintItem[],
  options: EncoderOptions,
  sizes: DirectFontSizes,
): Uint8Array {
  const encoder = new TicketEncoder(options);
  const commands = encoder.commands;
  commands.initialize().codepage('auto');
  for (const item of items) {
    commands.size(sizes.breadcrumbSize, sizes.breadcrumbSize);
    for (const entry of item.breadcrumb) commands.line(entry + BREADCRUMB_SUFFIX);
    commands.size(sizes.titleSize, sizes.titleSize).line(item.title).size(1, 1).newline();
    for (const entry of item.checklist) {
      commands.size(sizes.checklistSize, sizes.checklistSize).line(CHECKBOX_PREFIX + entry).size(1, 1).newline();
    }
    commands.newline().size(1, 1).cut();
  }
  return encoder.encode();
}
