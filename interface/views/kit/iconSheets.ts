// The icon font's style sheets cut down to the glyphs of the icon table: the
// font's own rules stay, and of its thousands of glyph rules only those the
// views draw. The build ships the cut sheets; a sheet of every glyph costs
// the page's start its parse.
import { ICON_GLYPHS } from './icons';

/** One glyph rule of the font's sheets: a selector list and the glyph's code point. */
const GLYPH_RULE = /([^{}]+)\{--fa:"((?:[^"\\]|\\.)*)"\}/g;

/** The glyph classes the icon table draws, each with its "fa-" prefix. */
function usedGlyphClasses(): Set<string> {
  return new Set(Object.values(ICON_GLYPHS).map((row) => `.fa-${row.glyph}`));
}

/** The sheet with every glyph rule whose selectors name no used class left out; the selectors kept name used classes only. */
export function keepGlyphs(sheet: string, used: ReadonlySet<string> = usedGlyphClasses()): string {
  return sheet.replace(GLYPH_RULE, (_rule, selectors: string, glyph: string) => {
    const kept = selectors.split(',').filter((selector) => used.has(selector.trim()));
    return kept.length === 0 ? '' : `${kept.join(',')}{--fa:"${glyph}"}`;
  });
}
