import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ItemCheckbox } from './ItemCheckbox';

afterEach(cleanup);

/** Draws the box through the given states in turn; answers the check mark's classes after each (null: no mark). */
function markAfter(states: boolean[]): (string | null)[] {
  const { container, rerender } = render(<ItemCheckbox checked={states[0]} />);
  const mark = () => container.querySelector('polyline')?.getAttribute('class') ?? null;
  const seen = [mark()];
  for (const checked of states.slice(1)) {
    rerender(<ItemCheckbox checked={checked} />);
    seen.push(mark());
  }
  return seen;
}

describe('ItemCheckbox', () => {
  it.each([
    // states, mark after each
    [[true, true], ['check-mark', 'check-mark']],
    [[false, true, true], [null, 'check-mark check-mark--draw-in', 'check-mark check-mark--draw-in']],
    [[true, false, true], ['check-mark', null, 'check-mark check-mark--draw-in']],
  ])('through %j the mark draws in only once it becomes checked: %j', (states, marks) => {
    expect(markAfter(states)).toEqual(marks);
  });
});
