// The entries of the dialog's scope select, in order.
import type { PrintScope } from '../service/open-print-dialog';
import { DIALOG_TEXTS } from './texts';

export const PRINT_SCOPES: readonly { value: PrintScope; label: string; description: string }[] = [
  { value: 'column', label: DIALOG_TEXTS.scopeColumn, description: DIALOG_TEXTS.scopeColumnDescription },
  { value: 'selection', label: DIALOG_TEXTS.scopeSelection, description: DIALOG_TEXTS.scopeSelectionDescription },
];
