// Timer arithmetic of a running stack: pure functions of the timer, its start
// and the current time, all in milliseconds since the Unix epoch. Everything is
// measured against the clock, so a late refresh (a busy page, a machine that
// slept) shows the right values at once.
import type { StackTimer } from '../store/configuration';

/** Seconds since the start, with their fraction; never negative, even when the clock went back. */
function elapsedSeconds(start: number, now: number): number {
  return Math.max(0, (now - start) / 1000);
}

/** The first moment at or after `start` at which the local clock shows the time "HH:MM" with zero seconds. */
export function untilEnd(time: string, start: number): number {
  const [hours, minutes] = time.split(':').map(Number);
  const end = new Date(start);
  end.setHours(hours, minutes, 0, 0);
  if (end.getTime() < start) {
    end.setDate(end.getDate() + 1);
    end.setHours(hours, minutes, 0, 0);
  }
  return end.getTime();
}

const mod = (a: number, b: number) => ((a % b) + b) % b;

export function remainingSeconds(timer: StackTimer | undefined, start: number, now = Date.now()): number {
  if (timer === undefined) return 0;
  const e = elapsedSeconds(start, now);
  switch (timer.type) {
    case 'duration':
      return Math.max(0, timer.minutes * 60 - e);
    case 'until':
      return Math.max(0, (untilEnd(timer.time, start) - now) / 1000);
    case 'pomodoro': {
      const cycle = (timer.workMinutes + timer.breakMinutes) * 60;
      const work = timer.workMinutes * 60;
      const p = mod(e, cycle);
      return p < work ? work - p : cycle - p;
    }
  }
}

export function intervalSeconds(timer: StackTimer | undefined, start: number, now = Date.now()): number {
  if (timer === undefined) return 0;
  switch (timer.type) {
    case 'duration':
      return timer.minutes * 60;
    case 'until':
      return Math.max(0, Math.floor((untilEnd(timer.time, start) - start) / 1000));
    case 'pomodoro': {
      const cycle = (timer.workMinutes + timer.breakMinutes) * 60;
      const work = timer.workMinutes * 60;
      return mod(Math.floor(elapsedSeconds(start, now)), cycle) < work ? work : timer.breakMinutes * 60;
    }
  }
}

export function isPomodoroBreak(timer: StackTimer | undefined, start: number, now = Date.now()): boolean {
  if (timer?.type !== 'pomodoro') return false;
  const cycle = (timer.workMinutes + timer.breakMinutes) * 60;
  return mod(Math.floor(elapsedSeconds(start, now)), cycle) >= timer.workMinutes * 60;
}

/** How far the current interval has run, 0 to 100; 0 without a timer or an empty interval. */
export function timerProgressPercent(timer: StackTimer | undefined, start: number, now = Date.now()): number {
  const interval = intervalSeconds(timer, start, now);
  if (timer === undefined || interval === 0) return 0;
  const percent = ((interval - remainingSeconds(timer, start, now)) / interval) * 100;
  return Math.min(100, Math.max(0, percent));
}
