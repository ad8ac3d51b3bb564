// The choices of the printing settings' selects, label and stored value, in
// the order they are offered.
import { NEWLINE_CRLF, NEWLINE_LF, type PrintingMode } from '../../core/settings-schema';
import type { SelectItem } from '../../views/kit/SelectField';

export const MODE_OPTIONS: readonly SelectItem<PrintingMode>[] = [
  { label: 'Receipt Printer (USB)', value: 'receipt_printer' },
  { label: 'Receipt Printer (Bluetooth)', value: 'bluetooth_printer' },
  { label: 'Receipt Printer (Linux Alternative)', value: 'lp_printer' },
  { label: 'MQTT', value: 'mqtt' },
  { label: 'PDF', value: 'files' },
];

export const PAGE_FORMAT_OPTIONS: readonly SelectItem<string>[] = [
  { label: 'A4', value: 'A4' },
  { label: 'Letter', value: 'Letter' },
  { label: 'Legal', value: 'Legal' },
];

export const TASKS_PER_PAGE_OPTIONS: readonly SelectItem<string>[] = [
  { label: '2 x 2', value: '2x2' },
  { label: '2 x 4', value: '2x4' },
  { label: '2 x 8', value: '2x8' },
];

export const PRINT_TYPE_OPTIONS: readonly SelectItem<string>[] = [
  { label: 'Direct (very fast)', value: 'direct' },
  { label: 'Image (customizable, all characters supported)', value: 'image' },
];

export const DIRECT_FONT_SIZES: readonly SelectItem<number>[] = [
  { label: 'Small (1)', value: 1 },
  { label: 'Medium (2)', value: 2 },
  { label: 'Large (3)', value: 3 },
];

export const LANGUAGE_OPTIONS: readonly SelectItem<string>[] = [
  { label: 'ESC/POS (Default)', value: 'esc-pos', description: 'Most common receipt printer language' },
  { label: 'StarPRNT', value: 'star-prnt', description: 'Star Micronics printers' },
  { label: 'StarLine', value: 'star-line', description: 'Star Micronics line mode' },
];

export const NEWLINE_OPTIONS: readonly SelectItem<string>[] = [
  { label: `LF (${NEWLINE_LF})`, value: NEWLINE_LF },
  { label: `CR+LF (${NEWLINE_CRLF})`, value: NEWLINE_CRLF },
];

export const IMAGE_MODE_OPTIONS: readonly SelectItem<string>[] = [
  { label: 'Column (Default)', value: 'column', description: 'For newer printers' },
  { label: 'Raster', value: 'raster', description: 'For older printers' },
];
