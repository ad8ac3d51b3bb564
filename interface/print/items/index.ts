// Print items: the tickets a print is made of.
export type { PrintItem } from './print-item';
export { PrintDataService, type PrintRequest } from './print-data-service';
export { MAX_PRINT_ITEMS, PRINT_OPTIONS, type PrintOption, type PrintOptionEntry } from './print-options';
export { countPrintLines } from './print-lines';
export { hasUnfinished, MARK_PRINTED_TRIGGER, MarkPrintedAsFinishedCommand } from './mark-printed-as-finished';
