// The choices of the stack dialog's selects.
import type { SelectItem } from '../../views/kit/SelectField';
import type { StackScope } from '../commands/open-stack-dialog';
import type { StackMode, StackOption, StackTimerType } from '../store/configuration';
import { MINUTE_CHOICES } from '../store/timer-choices';
import { STACK_TEXTS as T } from '../texts';

export type TimerChoice = StackTimerType | 'none';

export const MODE_ITEMS: readonly SelectItem<StackMode>[] = [
  { value: 'remote', label: T.remote, description: T.remoteDescription },
  { value: 'local', label: T.local, description: T.localDescription },
];

export const SCOPE_ITEMS: readonly SelectItem<StackScope>[] = [
  { value: 'column', label: T.scopeColumn, description: T.scopeColumnDescription },
  { value: 'selection', label: T.scopeSelection, description: T.scopeSelectionDescription },
];

export const OPTION_ITEMS: readonly SelectItem<StackOption>[] = [
  { value: 'individual', label: T.individual, description: T.individualDescription },
  { value: 'individual_recursive', label: T.individualRecursive, description: T.individualRecursiveDescription },
];

export const TIMER_ITEMS: readonly SelectItem<TimerChoice>[] = [
  { value: 'none', label: T.noTimer, description: T.noTimerDescription },
  { value: 'duration', label: T.duration, description: T.durationDescription },
  { value: 'until', label: T.until, description: T.untilDescription },
  { value: 'pomodoro', label: T.pomodoro, description: T.pomodoroDescription },
];

/** Minute counts, valued by the number as text. */
export const MINUTE_ITEMS: readonly SelectItem<string>[] = MINUTE_CHOICES.map((n) => ({ value: String(n), label: T.minutes(n) }));
