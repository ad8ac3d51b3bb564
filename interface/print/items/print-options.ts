// The four ways of turning the chosen items into tickets, in the order the
// print dialog lists them, and the cap on the number of tickets.
import type { Settings } from '../../core/settings-schema';
import { OPTION_TEXTS } from './texts';

export type PrintOption = Settings['printOption'];

/** No ticket list holds more tickets. */
export const MAX_PRINT_ITEMS = 1000;

export interface PrintOptionEntry {
  value: PrintOption;
  label: string;
  description: readonly string[];
}

const ORDER: readonly PrintOption[] = ['individual', 'individual_recursive', 'folder_or_task', 'folder_or_task_recursive'];

export const PRINT_OPTIONS: readonly PrintOptionEntry[] = ORDER.map((value) => ({ value, ...OPTION_TEXTS[value] }));
