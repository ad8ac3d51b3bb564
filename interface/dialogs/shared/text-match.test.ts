import { describe, expect, it } from 'vitest';
import { SHOWN_TEXT_LIMIT } from '../../core/shown-text';
import { matchText, MatchTier, rankEntries, type HighlightRange } from './text-match';

const T = MatchTier;

describe('text matcher', () => {
  // [text, query, tier or null, ranges in the displayed text]
  const cases: [string, string, MatchTier | null, HighlightRange[]][] = [
    ['Move Up', 'Move Up', T.Exact, [[0, 6]]],
    ['Move Up', 'move up', T.FoldedEqual, [[0, 6]]],
    ['  Move Up ', ' move up', T.FoldedEqual, [[2, 8]]],
    ['Crème brûlée', 'creme brulee', T.FoldedEqual, [[0, 11]]],
    ['Creme', 'CRÈME', T.FoldedEqual, [[0, 4]]],
    ['Cafe\u0301', 'cafe', T.FoldedEqual, [[0, 4]]],
    ['İstanbul', 'istanbul', T.FoldedEqual, [[0, 7]]],
    ['Piñata', 'pinata', T.FoldedEqual, [[0, 5]]],
    ['Crème brûlée', 'creme', T.FoldedPrefix, [[0, 4]]],
    ['Łódź city', 'lodz', T.FoldedPrefix, [[0, 3]]],
    ['\t Move Up', 'mo', T.FoldedPrefix, [[2, 3]]],
    ['🎉 Party', '🎉', T.FoldedPrefix, [[0, 1]]],
    ['Remove Empty Items', 'Empty', T.WordStart, [[7, 11]]],
    ['Remove (Empty) Items', 'Empty ', T.WordStart, [[8, 12]]],
    ['Clear—Recent', 'Recent', T.WordStart, [[6, 11]]],
    ['say “Hello”', 'Hello', T.WordStart, [[5, 9]]],
    ['a\u00a0Bird', 'Bird', T.WordStart, [[2, 5]]],
    ['Remove Empty Items', 'empty', T.FoldedWordStart, [[7, 11]]],
    ['El Niño', 'nino', T.FoldedWordStart, [[3, 6]]],
    ['🎉 Party', 'party', T.FoldedWordStart, [[3, 7]]],
    ['Delete Finished Items (All Data)', 'data finished', T.AllWords, [[7, 14], [27, 30]]],
    ['Fête de la Musique', 'musique fete', T.AllWords, [[0, 3], [11, 17]]],
    ['Delete Finished Items', 'finish items', null, []],
    // The first occurrence is inside a word although a later one starts a word.
    ['overdue due', 'due', T.Contains, [[4, 6]]],
    ['Remove Empty Items', 'move', T.Contains, [[2, 5]]],
    ['Move Up', 'xyz', null, []],
    ['Move Up', '   ', null, []],
    ['Move Up', '\u0301', null, []],
    ['Move Up', '', null, []],
    ['Move Up', '\u0000\u0007', null, []],
    ['Move Up', 'x'.repeat(10_000), null, []],
    // Each capital sigma folds alone, never to the final form it takes at the end of a word.
    ['ΟΔΟΣ ΣΑΣ', 'οδοσ σασ', T.FoldedEqual, [[0, 7]]],
    // A mark after the last letter belongs to the range.
    ['Cafe\u0301 noir', 'cafe', T.FoldedPrefix, [[0, 4]]],
    ['É\u0301\u0301x', 'e', T.FoldedPrefix, [[0, 2]]],
    ['🎉\u0301 a', '🎉', T.FoldedPrefix, [[0, 2]]],
  ];

  it.each(cases)('%j against %j', (text, query, tier, ranges) => {
    const match = matchText(text, query);
    if (tier === null) expect(match).toBeNull();
    else expect(match).toEqual({ tier, ranges });
  });

  it('matches a long text whole, with ranges only in the part that views draw', () => {
    const words = 'word '.repeat(Math.ceil(SHOWN_TEXT_LIMIT / 5));
    expect(matchText(`${words}Zanzíbar`, 'zanzi')).toEqual({ tier: T.FoldedWordStart, ranges: [] });
    expect(matchText(`${words}Zanzíbar and more`, 'more zanzibar')).toEqual({ tier: T.AllWords, ranges: [] });
    expect(matchText(`Zanzíbar ${words}more`, 'more zanzibar')).toEqual({ tier: T.AllWords, ranges: [[0, 7]] });
    // Found again from its kept fold, with the same result.
    expect(matchText(`Zanzíbar ${words}more`, 'more zanzibar')).toEqual({ tier: T.AllWords, ranges: [[0, 7]] });
    // A range that runs past the drawn part is cut at its end.
    const cut = `x${' '.repeat(SHOWN_TEXT_LIMIT - 4)}`;
    expect(matchText(`${cut}Zanzíbar`, 'zanzibar')).toEqual({ tier: T.FoldedWordStart, ranges: [[cut.length, SHOWN_TEXT_LIMIT - 1]] });
  });

  it('keeps ties in input order and ranks by the best text of an entry', () => {
    const labels = ['Remove Empty Items', 'Move Up', 'Move To ...', 'Demove', 'Move Down'];
    expect(rankEntries(labels, (label) => [label], 'move').map((r) => r.entry)).toEqual([
      'Move Up',
      'Move To ...',
      'Move Down',
      'Remove Empty Items',
      'Demove',
    ]);
    const files = [
      { name: 'plan.qvn', path: '/home/u/move/plan.qvn' },
      { name: 'move.qvn', path: '/home/u/move.qvn' },
      { name: 'other.qvn', path: '/x/other.qvn' },
    ];
    const ranked = rankEntries(files, (f) => [f.name, f.path], 'move');
    expect(ranked.map((r) => r.entry.name)).toEqual(['move.qvn', 'plan.qvn']);
    expect(ranked[0].ranges).toEqual([[[0, 3]], [[8, 11]]]);
    expect(ranked[1].ranges).toEqual([[], [[8, 11]]]);
  });

  it('keeps every entry without ranges when nothing is typed, and none for a blank query', () => {
    expect(rankEntries(['b', 'a'], (x) => [x], '')).toEqual([
      { entry: 'b', ranges: [[]] },
      { entry: 'a', ranges: [[]] },
    ]);
    expect(rankEntries(['b', 'a'], (x) => [x], '  ')).toEqual([]);
  });
});
