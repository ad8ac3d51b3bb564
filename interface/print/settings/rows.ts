// The rows of the printing panels as data: the setting each shows and writes,
// its label and description, its control, and the value shown when none is stored.
import { NEWLINE_CRLF } from '../../core/settings-schema';
import type { SelectItem } from '../../views/kit/SelectField';
import { DIRECT_FONT_SIZES, IMAGE_MODE_OPTIONS, LANGUAGE_OPTIONS, NEWLINE_OPTIONS } from './options';
import { SETTINGS_TEXTS } from './texts';

interface RowText {
  field: string;
  label: string;
  description?: string;
}

export interface NumberRow extends RowText {
  control: 'number';
  step?: number;
  fallback?: number;
}

export interface SelectRow extends RowText {
  control: 'select';
  options: readonly SelectItem<unknown>[];
  fallback?: unknown;
}

export type SettingRowDefinition = NumberRow | SelectRow;

const HALF_MM = 0.5;

export const IMAGE_ROWS: readonly NumberRow[] = [
  { control: 'number', field: 'dpi', label: 'DPI', description: 'Resolution of the printed image (dots per inch)' },
  { control: 'number', field: 'widthMm', label: 'Width', description: 'Paper width in millimeters (mm)' },
  {
    control: 'number',
    field: 'paddingLeftMm',
    label: 'Padding Left',
    description: 'Left margin from paper edge in millimeters (mm)',
    step: HALF_MM,
  },
  {
    control: 'number',
    field: 'paddingRightMm',
    label: 'Padding Right',
    description: 'Right margin from paper edge in millimeters (mm)',
    step: HALF_MM,
  },
  {
    control: 'number',
    field: 'paddingTopMm',
    label: 'Padding Top',
    description: 'Top margin from paper edge in millimeters (mm)',
    step: HALF_MM,
  },
  {
    control: 'number',
    field: 'paddingBottomMm',
    label: 'Padding Bottom',
    description: 'Bottom margin from paper edge in millimeters (mm)',
    step: HALF_MM,
  },
];

/** The font sizes of the tickets drawn as images (pixels). */
export const IMAGE_FONT_ROWS: readonly NumberRow[] = [
  { control: 'number', field: 'breadcrumbSize', label: 'Breadcrumb', description: SETTINGS_TEXTS.fontSize },
  { control: 'number', field: 'titleSize', label: 'Title', description: SETTINGS_TEXTS.fontSize },
  { control: 'number', field: 'checklistSize', label: 'Checklist', description: SETTINGS_TEXTS.fontSize },
];

/** The character sizes of direct printing (multipliers). */
export const DIRECT_FONT_ROWS: readonly SelectRow[] = [
  {
    control: 'select',
    field: 'breadcrumbSize',
    label: 'Breadcrumb Font Size',
    description: 'Font size for the breadcrumb hierarchy path',
    options: DIRECT_FONT_SIZES,
  },
  {
    control: 'select',
    field: 'titleSize',
    label: 'Title Font Size',
    description: 'Font size for the main task title',
    options: DIRECT_FONT_SIZES,
  },
  {
    control: 'select',
    field: 'checklistSize',
    label: 'Checklist Font Size',
    description: 'Font size for checklist items',
    options: DIRECT_FONT_SIZES,
  },
];

/** The expert options of the command encoder; the language only for the system receipt printer. */
export const ADVANCED_ROWS: readonly (SettingRowDefinition & { receiptOnly?: boolean })[] = [
  {
    control: 'select',
    field: 'language',
    label: 'Printer Language',
    description: 'Command language used by your printer',
    options: LANGUAGE_OPTIONS,
    fallback: 'esc-pos',
    receiptOnly: true,
  },
  {
    control: 'number',
    field: 'columns',
    label: 'Paper Width (Characters)',
    description: 'Number of characters per line. 32-35 for 57mm paper, 42-48 for 80mm paper',
    fallback: 48,
  },
  {
    control: 'number',
    field: 'feedBeforeCut',
    label: 'Feed Before Cut',
    description: 'Lines to feed before cutting to prevent text from being cut off',
    fallback: 4,
  },
  {
    control: 'select',
    field: 'newline',
    label: 'Newline Character',
    description: 'Character sequence for new lines. Change if you see extra blank lines',
    options: NEWLINE_OPTIONS,
    // Shown when nothing is stored, although the schema's default is LF.
    fallback: NEWLINE_CRLF,
  },
  {
    control: 'select',
    field: 'imageMode',
    label: 'Image Mode',
    description: "Image encoding mode. Try 'Raster' if images don't print correctly",
    options: IMAGE_MODE_OPTIONS,
    fallback: 'column',
  },
];
