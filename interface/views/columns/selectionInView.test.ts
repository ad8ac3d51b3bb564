import { describe, expect, it } from 'vitest';
import { followedRow, revealScrollTop } from './selectionInView';

describe('the row the view follows', () => {
  it.each([
    ['a new single selection', ['b'], ['a'], 'b'],
    ['an extension by one', ['a', 'b'], ['a'], 'b'],
    ['an extension taken back', ['a'], ['a', 'b'], 'a'],
    ['select all', ['b', 'a', 'c', 'd'], ['b'], null],
    ['an emptied selection', [], ['a'], null],
  ])('%s', (_, now, before, followed) => {
    expect(followedRow(now, before)).toBe(followed);
  });
});

describe('the scroll that reveals a row', () => {
  const visible = { top: 100, bottom: 500 };
  it.each([
    ['inside', { top: 200, bottom: 235 }, null],
    ['below the end', { top: 480, bottom: 515 }, 1015],
    ['above the start', { top: 80, bottom: 115 }, 980],
    ['taller than the view, below it', { top: 450, bottom: 950 }, 1350],
  ])('%s', (_, row, scrollTop) => {
    expect(revealScrollTop(row, visible, 1000)).toBe(scrollTop);
  });
});
