// The rules an item's text follows in the editor: one line, single spaces,
// and a cap on what a paste may add.
import { PASTE_LIMIT } from './constants';

/** Line breaks become a space, then runs of white space become one space. */
export function normalizeTypedText(text: string): string {
  return text.replace(/[\r\n]+/g, ' ').replace(/\s{2,}/g, ' ');
}

/** How many pasted characters fit, given the displayed length and the length of the text a paste replaces. */
export function pasteRoom(displayedLength: number, selectedLength: number): number {
  return Math.max(0, PASTE_LIMIT - (displayedLength - selectedLength));
}
