import { describe, expect, it } from 'vitest';
import {
  caretForArrowDown,
  caretForArrowUp,
  firstLineLength,
  isOnFirstLine,
  isOnLastLine,
  landingFromAbove,
  landingFromBelow,
  lastLineStart,
  type LineMeasurer,
} from './visualLines';

const LINE = 20;

/** A text laid out in lines of the given lengths, each LINE px high; the offset at a wrap is drawn on the next line. */
function laidOut(...lengths: number[]): LineMeasurer {
  const length = lengths.reduce((a, b) => a + b, 0);
  const lineOf = (offset: number) => {
    let start = 0;
    for (let line = 0; line < lengths.length; line++) {
      const end = start + lengths[line];
      if (offset < end || line === lengths.length - 1) return line;
      start = end;
    }
    return 0;
  };
  return {
    length,
    lineCount: () => lengths.length,
    firstLineTop: () => 0,
    lastLineTop: () => (lengths.length - 1) * LINE,
    surfaceTop: () => 0,
    surfaceBottom: () => lengths.length * LINE,
    caretTop: (offset) => lineOf(offset) * LINE,
    caretBottom: (offset) => lineOf(offset) * LINE + LINE,
  };
}

describe('visual lines', () => {
  const three = laidOut(10, 10, 5);

  it('finds the first line length and the last line start', () => {
    expect(firstLineLength(three)).toBe(10);
    expect(lastLineStart(three)).toBe(20);
    expect(firstLineLength(laidOut(7))).toBe(7);
    expect(lastLineStart(laidOut(7))).toBe(0);
  });

  it.each([
    [0, true, false],
    [5, true, false],
    [15, false, false],
    [22, false, true],
    [25, false, true],
  ])('caret at %i: first line %s, last line %s', (caret, first, last) => {
    expect(isOnFirstLine(three, caret)).toBe(first);
    expect(isOnLastLine(three, caret)).toBe(last);
  });

  it('carries the caret across items as an offset within the line', () => {
    expect(caretForArrowUp(three, 0)).toBe(-1);
    expect(caretForArrowUp(three, 4)).toBe(4);
    expect(caretForArrowDown(three, 23)).toBe(3);
    expect(landingFromBelow(three, -1)).toBe(20);
    expect(landingFromBelow(three, 3)).toBe(23);
    expect(landingFromBelow(three, 9)).toBe(25);
    expect(landingFromAbove(three, 4)).toBe(4);
    expect(landingFromAbove(three, 40)).toBe(9);
    expect(landingFromAbove(laidOut(3), 40)).toBe(3);
  });
});
