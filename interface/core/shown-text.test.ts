import { describe, expect, it } from 'vitest';
import { screenfulOfText, shownText } from './shown-text';

describe('the shown part of a text', () => {
  it.each([
    ['short', 5, 'short'],
    ['cut here', 3, 'cut'],
    // Never half of a surrogate pair.
    ['ab🎉cd', 3, 'ab'],
    ['ab🎉cd', 4, 'ab🎉'],
  ])('%j within %i units is %j', (text, limit, shown) => {
    expect(shownText(text, limit)).toBe(shown);
  });

  it('fills a screen with the narrowest glyphs of the widest column', () => {
    expect(screenfulOfText(800)).toBe(50 * 234);
  });
});
