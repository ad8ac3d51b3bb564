// Ranks texts against what the user typed, in seven tiers from an exact match
// to the query found anywhere, and reports where each text matched. Texts are
// compared folded (lower case, accents removed, trimmed); every position of a
// folded text maps back to the displayed text, so the ranges hold there.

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

/** A folded text with, for each of its units, the first and last unit of the displayed character it came from. */
export interface FoldedText {
  text: string;
  starts: number[];
  ends: number[];
}

function foldCharacter(character: string): string {
  const letter = FOLDED_LETTERS[character];
  if (letter !== undefined) return letter;
  let base = '';
  for (const part of character.normalize('NFD')) if (!MARK.test(part)) base += part;
  return base.toLowerCase();
}

/** Lower case, accents removed, surrounding white space trimmed. */
export function foldText(displayed: string): FoldedText {
  let text = '';
  const starts: number[] = [];
  const ends: number[] = [];
  let at = 0;
  for (const character of displayed) {
    const last = at + character.length - 1;
    const folded = foldCharacter(character);
    if (folded === '' && ends.length > 0) {
      // A combining mark belongs to the letter before it.
      ends[ends.length - 1] = last;
    }
    for (let unit = 0; unit < folded.length; unit++) {
      starts.push(at);
      ends.push(last);
    }
    text += folded;
    at += character.length;
  }
  let first = 0;
  let end = text.length;
  while (first < end && WHITE_SPACE.test(text[first])) first++;
  while (end > first && WHITE_SPACE.test(text[end - 1])) end--;
  return { text: text.slice(first, end), starts: starts.slice(first, end), ends: ends.slice(first, end) };
}

function foldedRange(folded: FoldedText, index: number, length: number): HighlightRange {
  return [folded.starts[index], folded.ends[index + length - 1]];
}

function isWordBoundary(character: string | undefined): boolean {
  return character !== undefined && WORD_BOUNDARIES.has(character);
}

/** The words of a folded text with their places, split at white space and the word boundaries. */
function wordsOf(text: string): { word: string; index: number }[] {
  const words: { word: string; index: number }[] = [];
  let start = -1;
  for (let index = 0; index <= text.length; index++) {
    const character = text[index];
    const separates = character === undefined || WHITE_SPACE.test(character) || WORD_BOUNDARIES.has(character);
    if (separates) {
      if (start >= 0) words.push({ word: text.slice(start, index), index: start });
      start = -1;
    } else if (start < 0) {
      start = index;
    }
  }
  return words;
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
  const folded = foldText(displayed);
  const text = folded.text;
  if (text === q.folded) return { tier: MatchTier.FoldedEqual, ranges: [foldedRange(folded, 0, text.length)] };
  if (text.startsWith(q.folded)) return { tier: MatchTier.FoldedPrefix, ranges: [foldedRange(folded, 0, q.folded.length)] };
  const typed = displayed.indexOf(q.trimmed);
  if (typed > 0 && isWordBoundary(displayed[typed - 1])) {
    return { tier: MatchTier.WordStart, ranges: [[typed, typed + q.trimmed.length - 1]] };
  }
  const found = text.indexOf(q.folded);
  if (found > 0 && isWordBoundary(text[found - 1])) {
    return { tier: MatchTier.FoldedWordStart, ranges: [foldedRange(folded, found, q.folded.length)] };
  }
  if (q.words.length > 0) {
    const words = wordsOf(text);
    const places = new Set<number>();
    for (const word of q.words) {
      const place = words.find((candidate) => candidate.word === word);
      if (place === undefined) {
        places.clear();
        break;
      }
      places.add(place.index);
    }
    if (places.size > 0) {
      const ranges = [...places]
        .sort((a, b) => a - b)
        .map((index) => foldedRange(folded, index, words.find((w) => w.index === index)!.word.length));
      return { tier: MatchTier.AllWords, ranges };
    }
  }
  if (found >= 0) return { tier: MatchTier.Contains, ranges: [foldedRange(folded, found, q.folded.length)] };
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
