import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { StackTimer } from '../store/configuration';
import { untilTimeOptions } from '../store/timer-choices';
import { intervalSeconds, isPomodoroBreak, remainingSeconds, timerProgressPercent } from './timer';
import { useStackTimer } from './useStackTimer';

// Local clock times of one day (the tests run in the machine's zone; only local clock readings matter).
const at = (time: string, day = 10) => {
  const [h, m, s = '0'] = time.split(':');
  return new Date(2026, 2, day, Number(h), Number(m), Number(s)).getTime();
};
const view = (timer: StackTimer | undefined, start: number, now: number) => ({
  remaining: remainingSeconds(timer, start, now),
  interval: intervalSeconds(timer, start, now),
  percent: Math.round(timerProgressPercent(timer, start, now) * 10) / 10,
  isBreak: isPomodoroBreak(timer, start, now),
});

const duration: StackTimer = { type: 'duration', minutes: 25 };
const pomodoro: StackTimer = { type: 'pomodoro', workMinutes: 25, breakMinutes: 5 };
const until = (time: string): StackTimer => ({ type: 'until', time, timezone: 'Europe/Berlin' });

describe('timer arithmetic', () => {
  it.each([
    ['duration, 10 minutes in', duration, at('10:00'), at('10:10'), { remaining: 900, interval: 1500, percent: 40, isBreak: false }],
    ['duration, past its end', duration, at('10:00'), at('10:30'), { remaining: 0, interval: 1500, percent: 100, isBreak: false }],
    ['pomodoro, just before the break', pomodoro, at('10:00'), at('10:00') + 1499_500, { remaining: 0.5, interval: 1500, percent: 100, isBreak: false }],
    ['pomodoro, the break begins', pomodoro, at('10:00'), at('10:25'), { remaining: 300, interval: 300, percent: 0, isBreak: true }],
    ['pomodoro, work again', pomodoro, at('10:00'), at('10:30'), { remaining: 1500, interval: 1500, percent: 0, isBreak: false }],
    ['until a time already past today: tomorrow', until('09:00'), at('10:00'), at('10:00'), { remaining: 82800, interval: 82800, percent: 0, isBreak: false }],
    ['until, half way', until('09:00'), at('08:00'), at('08:30'), { remaining: 1800, interval: 3600, percent: 50, isBreak: false }],
    ['until, full after midnight', until('23:30'), at('23:00'), at('00:15', 11), { remaining: 0, interval: 1800, percent: 100, isBreak: false }],
    ['no timer', undefined, at('10:00'), at('11:00'), { remaining: 0, interval: 0, percent: 0, isBreak: false }],
  ])('%s', (_, timer, start, now, expected) => {
    expect(view(timer, start, now)).toEqual(expected);
  });

  it('keeps time against the clock when ticks are late or missed', () => {
    vi.useFakeTimers();
    const start = at('10:00');
    vi.setSystemTime(start);
    const { result } = renderHook(() => useStackTimer(duration, start, false));
    expect(result.current.remaining).toBe(1500);
    // The machine sleeps for 10 minutes: the clock jumps, no tick ran meanwhile.
    vi.setSystemTime(at('10:10'));
    act(() => void vi.advanceTimersByTime(100));
    expect(result.current.remaining).toBeCloseTo(899.9);
    expect(result.current.progressPercent).toBeCloseTo(40, 1);
  });
});

afterEach(() => vi.useRealTimers());

describe('end-time choices', () => {
  it.each([
    ['10:00', ['10:10', '10:15', '10:20', '10:25', '10:30', '10:35', '10:45', '11:00', '11:15', '11:30', '11:45', '12:00', '12:15', '12:30', '12:45', '13:00']],
    ['10:01', ['10:15', '10:20', '10:25', '10:30', '10:35', '10:40', '10:45', '11:00']],
    ['10:52', ['11:05', '11:10', '11:15', '11:20', '11:25', '11:30', '11:45']],
    ['23:55', ['00:05', '00:10', '00:15', '00:20', '00:25', '00:30', '00:45']],
  ])('from %s', (now, first) => {
    const choices = untilTimeOptions(new Date(at(now)));
    expect(choices.length).toBe(16);
    expect(choices.slice(0, first.length).map((c) => c.value)).toEqual(first);
  });
});
