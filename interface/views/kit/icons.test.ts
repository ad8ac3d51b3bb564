/// <reference types="node" />
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { keepGlyphs } from './iconSheets';
import { ICON_GLYPHS, resolveIcon } from './icons';

// Every icon name the views and panels use (menus, dialogs, help, stack, printing).
const USED_NAMES = [
  'angle-left', 'angle-right', 'angles-down', 'angles-up', 'arrow-down', 'arrow-down-to-line',
  'arrow-right', 'arrow-right-arrow-left', 'arrow-rotate-left', 'arrow-up', 'arrow-up-to-line',
  'arrows-up-down-left-right', 'ban', 'bars', 'bluetooth', 'broom', 'chart-line', 'check',
  'check-circle', 'check-double', 'chevron-right', 'circle-info', 'circle-question', 'circle-xmark',
  'clipboard', 'clone', 'cog', 'columns-3', 'copy', 'cut', 'desktop', 'diagram-next',
  'diagram-subtask', 'download', 'ellipsis', 'file', 'file-circle-xmark', 'file-plus', 'file-text',
  'files', 'filter-circle-xmark', 'folder', 'folder-open', 'gear', 'gears', 'globe', 'hand-pointer',
  'house', 'inbox', 'info-circle', 'keyboard', 'layer-group', 'life-ring', 'lightbulb', 'link',
  'link-slash', 'list-check', 'list-tree', 'magnifying-glass', 'mug-hot', 'palette', 'paste', 'pen',
  'pen-to-square', 'play', 'plus', 'plus-circle', 'print', 'question-circle', 'rotate', 'scissors',
  'search', 'sitemap', 'sort', 'spinner', 'table-columns', 'trash', 'trash-can', 'trash-can-list',
  'trash-undo', 'triangle-exclamation', 'warning', 'window-minimize', 'xmark',
];

const fontRoot = dirname(createRequire(import.meta.url).resolve('@fortawesome/fontawesome-free/package.json'));
const css = (sheet: string) => readFileSync(join(fontRoot, 'css', sheet), 'utf8');
const classicCss = css('fontawesome.css');
const brandsCss = css('brands.css');
const metadata = JSON.parse(readFileSync(join(fontRoot, 'metadata', 'icon-families.json'), 'utf8')) as Record<
  string,
  { familyStylesByLicense: { free: { family: string; style: string }[] } }
>;

const FAMILY_STYLE = { 'fa-regular': 'regular', 'fa-solid': 'solid', 'fa-brands': 'brands' } as const;
const hasClass = (sheet: string, glyph: string) => new RegExp(`\\.fa-${glyph}\\s*[{,]`).test(sheet);
const freeStyles = (glyph: string) => metadata[glyph]?.familyStylesByLicense.free.map((s) => s.style) ?? [];

describe('icon table', () => {
  it('maps exactly the names the views use', () => {
    expect(Object.keys(ICON_GLYPHS).sort()).toEqual([...USED_NAMES].sort());
  });

  it.each(USED_NAMES)('%s draws a glyph the installed font has in the chosen style', (name) => {
    for (const style of ['light', 'regular', 'solid']) {
      const { family, glyph } = resolveIcon(name, style);
      expect(hasClass(family === 'fa-brands' ? brandsCss : classicCss, glyph)).toBe(true);
      expect(freeStyles(glyph)).toContain(FAMILY_STYLE[family]);
    }
  });

  it('draws light with the regular glyph exactly where the free font has one', () => {
    for (const name of USED_NAMES) {
      const { family, glyph } = resolveIcon(name);
      if (family === 'fa-brands') continue;
      expect([name, family]).toEqual([name, freeStyles(glyph).includes('regular') ? 'fa-regular' : 'fa-solid']);
    }
  });

  it.each([
    // name, style, family, glyph
    ['file', 'light', 'fa-regular', 'file'],
    ['file', 'sharp-light', 'fa-regular', 'file'],
    ['file', 'solid', 'fa-solid', 'file'],
    ['file', 'duotone', 'fa-solid', 'file'],
    ['cog', 'regular', 'fa-solid', 'gear'],
    ['bluetooth', 'light', 'fa-brands', 'bluetooth-b'],
    ['rocket', 'light', 'fa-solid', 'rocket'],
    ['constructor', 'light', 'fa-solid', 'constructor'],
  ])('%s in style %s is %s %s', (name, style, family, glyph) => {
    expect(resolveIcon(name, style)).toEqual({ family, glyph });
  });
});

describe('shipped icon sheets', () => {
  const GLYPH_RULES = /[^{}]+\{--fa:"(?:[^"\\]|\\.)*"\}/g;
  const sheets = { classic: css('fontawesome.min.css'), brands: css('brands.min.css') };
  const cut = { classic: keepGlyphs(sheets.classic), brands: keepGlyphs(sheets.brands) };

  it('keep a glyph rule for every icon the views draw, in every style', () => {
    for (const name of USED_NAMES) {
      for (const style of ['light', 'regular', 'solid']) {
        const { family, glyph } = resolveIcon(name, style);
        expect([name, hasClass(family === 'fa-brands' ? cut.brands : cut.classic, glyph)]).toEqual([name, true]);
      }
    }
  });

  it('keep every rule of the font but the unused glyphs, and those of aliases cut to the used names', () => {
    for (const key of ['classic', 'brands'] as const) {
      expect(cut[key].replace(GLYPH_RULES, '')).toBe(sheets[key].replace(GLYPH_RULES, ''));
      expect(cut[key].length).toBeLessThan(sheets[key].length / 2);
    }
    expect(hasClass(sheets.classic, 'house-crack')).toBe(true);
    expect(hasClass(cut.classic, 'house-crack')).toBe(false);
    // "fa-house" shares its rule with an alias the views do not use.
    expect(cut.classic).toMatch(/(^|\})\.fa-house\{--fa:"/);
  });
});
