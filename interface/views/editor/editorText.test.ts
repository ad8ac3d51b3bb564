import { describe, expect, it } from 'vitest';
import { normalizeTypedText, pasteRoom } from './editorText';

describe('editor text', () => {
  it.each([
    ['a  b', 'a b'],
    ['a\r\nb', 'a b'],
    ['a\n\n\nb', 'a b'],
    ['a \n b', 'a b'],
    ['a\tb', 'a\tb'],
    [' a ', ' a '],
  ])('normalises %j to %j', (typed, saved) => {
    expect(normalizeTypedText(typed)).toBe(saved);
  });

  it.each([
    [980, 0, 20],
    [980, 10, 30],
    [1000, 0, 0],
    [1200, 0, 0],
    [0, 0, 1000],
  ])('a paste into %i characters with %i selected takes %i', (shown, selected, room) => {
    expect(pasteRoom(shown, selected)).toBe(room);
  });
});
