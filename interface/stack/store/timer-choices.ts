// The choices the timer panel offers: end times of an "until" timer, minute
// counts, and each timer type's defaults.
import {
  DEFAULT_BREAK_MINUTES,
  DEFAULT_DURATION_MINUTES,
  DEFAULT_WORK_MINUTES,
  FALLBACK_UNTIL_TIME,
  systemTimeZone,
  type StackTimer,
  type StackTimerType,
} from './configuration';

export interface TimeChoice {
  label: string;
  value: string;
}

const MINUTE_MS = 60_000;
const FIRST_LEAD_MINUTES = 10;
const SHORT_STEP_MINUTES = 5;
const SHORT_STEPS = 5;
const QUARTER_MINUTES = 15;
const QUARTER_STEPS = 10;
const MAX_TIME_CHOICES = 16;

export const MINUTE_CHOICES: readonly number[] = [5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90];

const two = (n: number) => String(n).padStart(2, '0');

/** A local clock time as "HH:MM". */
export function clockTime(date: Date): string {
  return `${two(date.getHours())}:${two(date.getMinutes())}`;
}

/** The end times offered from the local time `now`: six at 5-minute steps, then ten at quarter hours. */
export function untilTimeOptions(now: Date = new Date()): TimeChoice[] {
  const first = new Date(now);
  first.setMinutes(Math.ceil((now.getMinutes() + FIRST_LEAD_MINUTES) / SHORT_STEP_MINUTES) * SHORT_STEP_MINUTES, 0, 0);
  const times: Date[] = [];
  for (let i = 0; i <= SHORT_STEPS; i++) times.push(new Date(first.getTime() + i * SHORT_STEP_MINUTES * MINUTE_MS));
  const quarter = new Date(times[times.length - 1]);
  const minutes = quarter.getMinutes();
  quarter.setMinutes(minutes % QUARTER_MINUTES === 0 ? minutes + QUARTER_MINUTES : Math.ceil(minutes / QUARTER_MINUTES) * QUARTER_MINUTES);
  for (let i = 0; i < QUARTER_STEPS; i++) times.push(new Date(quarter.getTime() + i * QUARTER_MINUTES * MINUTE_MS));
  const choices: TimeChoice[] = [];
  for (const time of times) {
    const label = clockTime(time);
    if (choices.some((choice) => choice.label === label)) continue;
    choices.push({ label, value: label });
    if (choices.length === MAX_TIME_CHOICES) break;
  }
  return choices;
}

/** The timer a type starts with when it is chosen. */
export function defaultTimer(type: StackTimerType, now: Date = new Date()): StackTimer {
  switch (type) {
    case 'duration':
      return { type, minutes: DEFAULT_DURATION_MINUTES };
    case 'until':
      return { type, time: untilTimeOptions(now)[0]?.value ?? FALLBACK_UNTIL_TIME, timezone: systemTimeZone() };
    case 'pomodoro':
      return { type, workMinutes: DEFAULT_WORK_MINUTES, breakMinutes: DEFAULT_BREAK_MINUTES };
  }
}
