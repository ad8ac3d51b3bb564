import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { FILL_STEP_MS } from '../timings';
import { FIRST_STEP_ROWS, firstRows, nextStepRows, useRowBudget } from './useRowBudget';

// Unmounted after each test, so no fill step runs once the test file is done.
afterEach(cleanup);

describe('filling a long column', () => {
  it('sizes each step from the time the last one took', () => {
    const cases: [rows: number, ms: number, next: number][] = [
      [FIRST_STEP_ROWS, FILL_STEP_MS, FIRST_STEP_ROWS], // on time: the same again
      [FIRST_STEP_ROWS, 4 * FILL_STEP_MS, FIRST_STEP_ROWS / 4], // slow: fewer
      [FIRST_STEP_ROWS, 1_000, 10], // far too slow: never fewer than ten
      [FIRST_STEP_ROWS, 0.1, 2 * FIRST_STEP_ROWS], // fast: at most twice as many
      [1_500, 0, 2_000], // never more than two thousand
    ];
    for (const [rows, ms, next] of cases) expect(nextStepRows(rows, ms), `${rows} rows in ${ms} ms`).toBe(next);
  });

  it('draws a window of rows first, then the rest, and stays whole', async () => {
    const { result, rerender } = renderHook(({ total }) => useRowBudget(total, () => 0), { initialProps: { total: 3_000 } });
    expect(result.current).toBe(firstRows());
    await waitFor(() => expect(result.current).toBe(3_000), { timeout: 10_000 });
    rerender({ total: 3_001 });
    expect(result.current).toBe(3_001);
  });

  it('draws the rows up to the one in use at once', () => {
    const { result } = renderHook(() => useRowBudget(3_000, () => 2_500));
    expect(result.current).toBe(2_500);
  });
});
