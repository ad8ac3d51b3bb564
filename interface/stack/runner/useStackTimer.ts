// The runner's view of its timer: recomputed from the clock at once and every
// 100 ms, so a late refresh never shows a stale value.
import { useEffect, useState } from 'react';
import type { StackTimer } from '../store/configuration';
import { TIMER_REFRESH_MS } from '../timings';
import { isPomodoroBreak, remainingSeconds, timerProgressPercent } from './timer';

export interface StackTimerView {
  remaining: number;
  progressPercent: number;
  isBreak: boolean;
}

export function useStackTimer(timer: StackTimer | undefined, start: number, isAllDone: boolean): StackTimerView {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    setNow(Date.now());
    if (timer === undefined) return undefined;
    const refresh = setInterval(() => setNow(Date.now()), TIMER_REFRESH_MS);
    return () => clearInterval(refresh);
  }, [timer, start]);
  return {
    remaining: remainingSeconds(timer, start, now),
    progressPercent: timerProgressPercent(timer, start, now),
    isBreak: timer?.type === 'pomodoro' && !isAllDone && isPomodoroBreak(timer, start, now),
  };
}
