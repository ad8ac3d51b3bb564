// What a stack is made of and how it runs: the configuration the dialog edits,
// its timers, and the tasks a stack works through.

export type StackMode = 'local' | 'remote';
export type StackOption = 'individual' | 'individual_recursive';

export type StackTimer =
  | { type: 'duration'; minutes: number }
  | { type: 'until'; time: string; timezone: string }
  | { type: 'pomodoro'; workMinutes: number; breakMinutes: number };

export type StackTimerType = StackTimer['type'];

export interface StackConfiguration {
  mode: StackMode;
  stackOption: StackOption;
  includeBreadcrumb: boolean;
  includeFinishedTasks: boolean;
  syncFinishedStatus: boolean;
  timer?: StackTimer;
}

export interface StackTask {
  id: string;
  text: string;
  finished: boolean;
  /** The ancestors' texts, top first; present only when the breadcrumb was asked for. */
  breadcrumb?: string[];
}

export interface LocalStack {
  isRunning: boolean;
  tasks: StackTask[];
  currentIndex: number;
  /** Milliseconds since the Unix epoch. */
  timerStartTime: number;
}

/** Tasks collected at most, before finished ones are dropped. */
export const MAX_STACK_TASKS = 1000;

export const DEFAULT_DURATION_MINUTES = 30;
export const DEFAULT_WORK_MINUTES = 25;
export const DEFAULT_BREAK_MINUTES = 5;
export const FALLBACK_UNTIL_TIME = '00:00';

export function defaultConfiguration(mode: StackMode): StackConfiguration {
  return { mode, stackOption: 'individual', includeBreadcrumb: true, includeFinishedTasks: false, syncFinishedStatus: true };
}

export const IDLE_LOCAL_STACK: LocalStack = { isRunning: false, tasks: [], currentIndex: 0, timerStartTime: 0 };

/** The index of the first unfinished task; the last index when all are finished; 0 for none. */
export function findFirstUnfinishedIndex(tasks: readonly StackTask[]): number {
  const index = tasks.findIndex((task) => !task.finished);
  if (index >= 0) return index;
  return Math.max(0, tasks.length - 1);
}

/** The system's time-zone name now. */
export function systemTimeZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}
