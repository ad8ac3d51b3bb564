import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { runViewCommand } from '../commands';
import { rowZone } from './hitTest';
import { useMouseUp } from './usePointerHandlers';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
vi.mock('../commands', () => ({ runViewCommand: vi.fn() }));

describe('row zones', () => {
  it.each([
    [8, 'before'],
    [9, 'in'],
    [26, 'in'],
    [27, 'after'],
  ])('a pointer %i px into a 35 px row without padding is %s', (v, zone) => {
    expect(rowZone(v, 0, 35, 0)).toBe(zone);
  });

  it('counts the paddings into the outer zones', () => {
    expect(rowZone(12 + 8, 12, 12 + 35, 0)).toBe('before');
    expect(rowZone(35 + 10, 0, 35 + 60, 60)).toBe('after');
  });
});

describe('double click', () => {
  const run = vi.mocked(runViewCommand);
  let row: HTMLElement;

  beforeEach(() => {
    vi.useFakeTimers();
    run.mockClear();
    row = document.createElement('div');
    row.className = 'item';
    row.dataset.id = id('A');
    document.body.append(row);
  });

  afterEach(() => {
    row.remove();
    vi.useRealTimers();
  });

  const release = () => row.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
  const edits = () => run.mock.calls.filter(([, command]) => command === 'EnterEditCommand');

  it('starts editing on two releases within 300 ms, once for three', () => {
    renderHook(() => useMouseUp(storeWith([record('A')])));
    release();
    vi.advanceTimersByTime(299);
    release();
    expect(edits().map(([, , params]) => params)).toEqual([{ trigger: 'DOUBLE_CLICK', itemId: id('A') }]);
    vi.advanceTimersByTime(10);
    release();
    expect(edits()).toHaveLength(1);
    vi.advanceTimersByTime(300);
    release();
    expect(edits()).toHaveLength(1);
  });
});
