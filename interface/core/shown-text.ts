// How much of an item's text a view draws. The engine lays out every character
// it is given, again on every change of the row's look: a text of megabytes
// costs seconds each time. No view can show more of one text than fills the
// screen, so views draw that much and leave the rest out (the item keeps its
// whole text: it is saved, copied and searched whole).
import { MIN_COLUMN_WIDTH } from './timings';

/** The page font (Geist 14 px): its narrowest glyph and its line height, in CSS pixels, rounded down. */
const NARROWEST_GLYPH_PX = 3;
const LINE_HEIGHT_PX = 16;
/** A column is narrower than two least widths, and so is the text of its rows. */
const WIDEST_TEXT_PX = 2 * MIN_COLUMN_WIDTH;
/** Screen height assumed where the page cannot read it. */
const FALLBACK_SCREEN_HEIGHT_PX = 2160;

/** The most characters of one text that fill a screen of this height, as a row wraps them. */
export function screenfulOfText(screenHeight: number): number {
  return Math.ceil(screenHeight / LINE_HEIGHT_PX) * Math.ceil(WIDEST_TEXT_PX / NARROWEST_GLYPH_PX);
}

function screenHeight(): number {
  const height = typeof window === 'undefined' ? 0 : window.screen?.height;
  return height > 0 ? height : FALLBACK_SCREEN_HEIGHT_PX;
}

/** The most characters of one text a view draws. */
export const SHOWN_TEXT_LIMIT = screenfulOfText(screenHeight());

const isHighSurrogate = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;

/** The leading part of the text a view draws: the whole text when it fits, never half a character pair. */
export function shownText(text: string, limit = SHOWN_TEXT_LIMIT): string {
  if (text.length <= limit) return text;
  const end = isHighSurrogate(text.charCodeAt(limit - 1)) ? limit - 1 : limit;
  return text.slice(0, end);
}
