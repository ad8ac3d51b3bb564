// Ranks texts against what the user typed, in seven tiers from an exact match
// to the query found anywhere, and reports where each text matched. Texts are
// compared folded (lower case, accents removed, trimmed); every position of a
// folded text maps back to the displayed text, so the ranges hold there. A
// long text is matched whole, but its ranges cover only the part of it that
// views draw (shownText).
import { SHOWN_TEXT_LIMIT } from '../../core/shown-text';

/** Positions [first, last], both inclusive, in UTF-16 units of the displayed text. */
export type HighlightRange = readonly [first: number, last: number];

/** The tiers, best first. */
export const MatchTier = {
  Exact: 0,
  FoldedEqual: 1,
  FoldedPrefix: 2,
  WordStart: 3,
  FoldedWordStart: 4,
  AllWords: 5,
  Contains: 6,
} as const;
export type MatchTier = (typeof MatchTier)[keyof typeof MatchTier];

export interface TextMatch {
  tier: MatchTier;
  ranges: HighlightRange[];
}

/** Letters that do not decompose into a base letter and marks. */
const FOLDED_LETTERS: Readonly<Record<string, string>> = {
  ł: 'l', Ł: 'l', đ: 'd', Đ: 'd', ø: 'o', Ø: 'o', ħ: 'h', Ħ: 'h',
};

/** Characters after which a match starts a word. */
const WORD_BOUNDARIES = new Set([' ', '\u00a0', '[', ']', '(', ')', '-', '\u2013', '\u2014', '"', "'", '\u201c', '\u201d', '\u2018', '\u2019']);

const MARK = /\p{M}/u;
const WHITE_SPACE = /\s/u;

/** A folded text, and where its units came from in the displayed text. */
export interface FoldedText {
  text: string;
  /**
   * The displayed units [first, last] that `length` folded units from `index`
   * came from, cut at the shown part's end; null when they lie past it.
   */
  range(index: number, length: number): HighlightRange | null;
}

function foldCharacter(character: string): string {
  const letter = FOLDED_LETTERS[character];
  if (letter !== undefined) return letter;
  let base = '';
  for (const part of character.normalize('NFD')) if (!MARK.test(part)) base += part;
  return base.toLowerCase();
}

const FOLDED_LETTER = new RegExp(`[${Object.keys(FOLDED_LETTERS).join('')}]`, 'g');
const MARKS = /\p{M}/gu;
/** The one letter whose lower case depends on the letters around it. */
const CONTEXTUAL_CAPITAL = 'Σ';

const ASCII = /^[\x00-\x7f]*$/;

/**
 * Every character folded as foldCharacter folds it (lower case, accents
 * removed; nothing trimmed), with the engine's own passes over the whole
 * text: a long text folds in one pass instead of one call per character.
 */
export function foldAll(displayed: string): string {
  if (ASCII.test(displayed)) return displayed.toLowerCase();
  if (displayed.includes(CONTEXTUAL_CAPITAL)) return Array.from(displayed, foldCharacter).join('');
  return displayed.replace(FOLDED_LETTER, (letter) => FOLDED_LETTERS[letter]).normalize('NFD').replace(MARKS, '').toLowerCase();
}

/** Folded units of one character: an ASCII one folds to itself in lower case. */
function foldedLength(displayed: string, at: number, size: number): number {
  return size === 1 && displayed.charCodeAt(at) < 0x80 ? 1 : foldCharacter(displayed.slice(at, at + size)).length;
}

/**
 * The displayed units of folded units from..to (of the untrimmed fold), found
 * by folding the displayed text again up to them, within its first `shown`
 * units: a combining mark belongs to the letter before it.
 */
function displayedRange(displayed: string, from: number, to: number, shown: number): HighlightRange | null {
  let unit = 0;
  let first = -1;
  let last = -1;
  let extending = false;
  const end = Math.min(displayed.length, shown);
  for (let at = 0; at < end; ) {
    const size = (displayed.codePointAt(at) ?? 0) > 0xffff ? 2 : 1;
    const units = foldedLength(displayed, at, size);
    if (extending) {
      if (units > 0) break;
      last = at + size - 1;
    } else if (units > 0) {
      if (unit <= from && from < unit + units) first = at;
      if (unit <= to && to < unit + units) {
        last = at + size - 1;
        // Marks extend the range only past the last unit of a character.
        if (to < unit + units - 1) break;
        extending = true;
      }
    }
    unit += units;
    at += size;
  }
  if (first < 0) return null;
  return [first, last < 0 ? end - 1 : last];
}

/** Lower case, accents removed, surrounding white space trimmed. */
export function foldText(displayed: string, shown = SHOWN_TEXT_LIMIT): FoldedText {
  const whole = foldAll(displayed);
  const text = whole.trim();
  const lead = whole.length - whole.trimStart().length;
  return { text, range: (index, length) => displayedRange(displayed, lead + index, lead + index + length - 1, shown) };
}

/** Texts at least this long are folded once for all the key presses of a query. */
const LONG_TEXT = 10_000;
/** The folds kept, by text, at most this many characters in all. */
const KEPT_FOLDS_LIMIT = 16_000_000;
const keptFolds = new Map<string, FoldedText>();
let keptCharacters = 0;

function foldedOnce(displayed: string): FoldedText {
  if (displayed.length < LONG_TEXT) return foldText(displayed);
  const kept = keptFolds.get(displayed);
  if (kept !== undefined) return kept;
  const folded = foldText(displayed);
  // The oldest go first.
  for (const text of keptFolds.keys()) {
    if (keptCharacters + displayed.length <= KEPT_FOLDS_LIMIT) break;
    keptFolds.delete(text);
    keptCharacters -= text.length;
  }
  if (displayed.length <= KEPT_FOLDS_LIMIT) {
    keptFolds.set(displayed, folded);
    keptCharacters += displayed.length;
  }
  return folded;
}

function isWordBoundary(character: string | undefined): boolean {
  return character !== undefined && WORD_BOUNDARIES.has(character);
}

function separates(character: string | undefined): boolean {
  return character === undefined || WHITE_SPACE.test(character) || WORD_BOUNDARIES.has(character);
}

/** The place of the first whole word of a folded text equal to the word, split at white space and the word boundaries; -1 when none. */
function firstWord(text: string, word: string): number {
  if ([...word].some(separates)) return -1;
  for (let index = text.indexOf(word); index >= 0; index = text.indexOf(word, index + 1)) {
    if (separates(text[index - 1]) && separates(text[index + word.length])) return index;
  }
  return -1;
}

/** A query folded once for matching many texts. */
export interface PreparedQuery {
  /** As typed. */
  raw: string;
  /** Trimmed, case kept: the form matched against the unchanged text. */
  trimmed: string;
  folded: string;
  /** The folded words, when there are several. */
  words: string[];
}

export function prepareQuery(query: string): PreparedQuery {
  const folded = foldText(query).text;
  const words = folded.split(WHITE_SPACE).filter((word) => word !== '');
  return { raw: query, trimmed: query.trim(), folded, words: words.length > 1 ? words : [] };
}

/** The first tier in which the text matches the query, with its ranges; null when it does not match. */
export function matchText(displayed: string, query: PreparedQuery | string): TextMatch | null {
  const q = typeof query === 'string' ? prepareQuery(query) : query;
  if (q.folded === '') return null;
  if (displayed === q.raw) return { tier: MatchTier.Exact, ranges: displayed === '' ? [] : [[0, displayed.length - 1]] };
  const folded = foldedOnce(displayed);
  const text = folded.text;
  const shownRanges = (...ranges: (HighlightRange | null)[]) => ranges.filter((range) => range !== null);
  if (text === q.folded) return { tier: MatchTier.FoldedEqual, ranges: shownRanges(folded.range(0, text.length)) };
  if (text.startsWith(q.folded)) return { tier: MatchTier.FoldedPrefix, ranges: shownRanges(folded.range(0, q.folded.length)) };
  const typed = displayed.indexOf(q.trimmed);
  if (typed > 0 && isWordBoundary(displayed[typed - 1])) {
    return { tier: MatchTier.WordStart, ranges: [[typed, typed + q.trimmed.length - 1]] };
  }
  const found = text.indexOf(q.folded);
  if (found > 0 && isWordBoundary(text[found - 1])) {
    return { tier: MatchTier.FoldedWordStart, ranges: shownRanges(folded.range(found, q.folded.length)) };
  }
  if (q.words.length > 0) {
    const places = q.words.map((word) => firstWord(text, word));
    if (!places.includes(-1)) {
      const ranges = [...new Set(places)]
        .sort((a, b) => a - b)
        .map((index) => folded.range(index, q.words[places.indexOf(index)].length));
      return { tier: MatchTier.AllWords, ranges: shownRanges(...ranges) };
    }
  }
  if (found >= 0) return { tier: MatchTier.Contains, ranges: shownRanges(folded.range(found, q.folded.length)) };
  return null;
}

export interface RankedEntry<T> {
  entry: T;
  /** One list of ranges per text of the entry; empty for a text that did not match. */
  ranges: HighlightRange[][];
}

/**
 * The entries that match, best tier first and, within a tier, in input order.
 * An entry with several texts takes its best tier over them. With nothing
 * typed every entry stays, in input order, without ranges.
 */
export function rankEntries<T>(entries: readonly T[], textsOf: (entry: T) => readonly string[], query: string): RankedEntry<T>[] {
  if (query === '') return entries.map((entry) => ({ entry, ranges: textsOf(entry).map(() => []) }));
  const prepared = prepareQuery(query);
  if (prepared.folded === '') return [];
  const ranked: { tier: MatchTier; order: number; result: RankedEntry<T> }[] = [];
  entries.forEach((entry, order) => {
    let best: MatchTier | null = null;
    const ranges = textsOf(entry).map((text) => {
      const match = matchText(text, prepared);
      if (match === null) return [];
      if (best === null || match.tier < best) best = match.tier;
      return match.ranges;
    });
    if (best !== null) ranked.push({ tier: best, order, result: { entry, ranges } });
  });
  ranked.sort((a, b) => a.tier - b.tier || a.order - b.order);
  return ranked.map(({ result }) => result);
}
