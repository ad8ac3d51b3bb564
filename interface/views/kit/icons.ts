// Icon names of the views mapped onto the glyphs of the bundled free icon font.
//
// The views name icons in a "light" style by default. The free font has solid, regular and
// brand glyphs only: light is drawn with the regular glyph where the font has one, else with
// the solid glyph.

/** Styles a view may ask for; any other style falls back to solid. */
export type IconStyle = 'light' | 'regular' | 'solid' | 'sharp-light' | 'brand';

/** Which styles of the free font carry the glyph. */
type Styles = 'regular+solid' | 'solid' | 'brand';

interface GlyphRow {
  glyph: string;
  styles: Styles;
}

const row = (glyph: string, styles: Styles): GlyphRow => ({ glyph, styles });
const RS = 'regular+solid';
const S = 'solid';

/** Every icon name the views use, with its glyph in the bundled font. */
export const ICON_GLYPHS: Readonly<Record<string, GlyphRow>> = {
  'angle-left': row('angle-left', S),
  'angle-right': row('angle-right', S),
  'angles-down': row('angles-down', S),
  'angles-up': row('angles-up', S),
  'arrow-down': row('arrow-down', S),
  'arrow-down-to-line': row('angles-down', S),
  'arrow-right': row('arrow-right', S),
  'arrow-right-arrow-left': row('arrow-right-arrow-left', S),
  'arrow-rotate-left': row('arrow-rotate-left', S),
  'arrow-up': row('arrow-up', S),
  'arrow-up-to-line': row('angles-up', S),
  'arrows-up-down-left-right': row('arrows-up-down-left-right', S),
  ban: row('ban', S),
  bars: row('bars', S),
  bluetooth: row('bluetooth-b', 'brand'),
  broom: row('broom', S),
  'chart-line': row('chart-line', S),
  check: row('check', S),
  'check-circle': row('circle-check', RS),
  'check-double': row('check-double', S),
  'chevron-right': row('chevron-right', S),
  'circle-info': row('circle-info', S),
  'circle-question': row('circle-question', RS),
  'circle-xmark': row('circle-xmark', RS),
  clipboard: row('clipboard', RS),
  clone: row('clone', RS),
  cog: row('gear', S),
  'columns-3': row('table-columns', S),
  copy: row('copy', RS),
  cut: row('scissors', S),
  desktop: row('desktop', S),
  'diagram-next': row('diagram-next', S),
  'diagram-subtask': row('indent', S),
  download: row('download', S),
  ellipsis: row('ellipsis', S),
  file: row('file', RS),
  'file-circle-xmark': row('file-circle-xmark', S),
  'file-plus': row('file-circle-plus', S),
  'file-text': row('file-lines', RS),
  files: row('copy', RS),
  'filter-circle-xmark': row('filter-circle-xmark', S),
  folder: row('folder', RS),
  'folder-open': row('folder-open', RS),
  gear: row('gear', S),
  gears: row('gears', S),
  globe: row('globe', S),
  'hand-pointer': row('hand-pointer', RS),
  house: row('house', RS),
  inbox: row('inbox', S),
  'info-circle': row('circle-info', S),
  keyboard: row('keyboard', RS),
  'layer-group': row('layer-group', S),
  'life-ring': row('life-ring', RS),
  lightbulb: row('lightbulb', RS),
  link: row('link', S),
  'link-slash': row('link-slash', S),
  'list-check': row('list-check', S),
  'list-tree': row('folder-tree', S),
  'magnifying-glass': row('magnifying-glass', S),
  'mug-hot': row('mug-hot', S),
  palette: row('palette', S),
  paste: row('paste', RS),
  pen: row('pen', S),
  'pen-to-square': row('pen-to-square', RS),
  play: row('play', S),
  plus: row('plus', S),
  'plus-circle': row('circle-plus', S),
  print: row('print', S),
  'question-circle': row('circle-question', RS),
  rotate: row('rotate', S),
  scissors: row('scissors', S),
  search: row('magnifying-glass', S),
  sitemap: row('sitemap', S),
  sort: row('sort', S),
  spinner: row('spinner', S),
  'table-columns': row('table-columns', S),
  trash: row('trash', S),
  'trash-can': row('trash-can', RS),
  'trash-can-list': row('trash-can', RS),
  'trash-undo': row('trash-arrow-up', S),
  'triangle-exclamation': row('triangle-exclamation', S),
  warning: row('triangle-exclamation', S),
  'window-minimize': row('window-minimize', RS),
  xmark: row('xmark', S),
};

/** The font's style classes. */
export type IconFamily = 'fa-regular' | 'fa-solid' | 'fa-brands';

export interface ResolvedIcon {
  family: IconFamily;
  /** Glyph class of the font, without its "fa-" prefix. */
  glyph: string;
}

/**
 * The font class and glyph for an icon name in a style. A name missing from the table is
 * taken as a glyph name of the font itself.
 */
export function resolveIcon(name: string, style: IconStyle | string = 'light'): ResolvedIcon {
  const entry = Object.hasOwn(ICON_GLYPHS, name) ? ICON_GLYPHS[name] : row(name, S);
  if (entry.styles === 'brand') return { family: 'fa-brands', glyph: entry.glyph };
  const wantsRegular = style === 'light' || style === 'sharp-light' || style === 'regular';
  const family = wantsRegular && entry.styles === RS ? 'fa-regular' : 'fa-solid';
  return { family, glyph: entry.glyph };
}
