// The image rows of the CUPS image printer's panel, with the values shown
// while none is stored.
import type { NumberRow } from '../settings/rows';

const HALF_MM = 0.5;

export const LP_IMAGE_ROWS: readonly NumberRow[] = [
  { control: 'number', field: 'dpi', label: 'DPI', description: 'Resolution in dots per inch (typical: 203 for thermal printers)', fallback: 203 },
  { control: 'number', field: 'widthMm', label: 'Width (mm)', description: 'Paper width in millimeters (58mm or 80mm typical)', fallback: 58 },
  { control: 'number', field: 'paddingLeftMm', label: 'Padding Left (mm)', step: HALF_MM, fallback: 4 },
  { control: 'number', field: 'paddingRightMm', label: 'Padding Right (mm)', step: HALF_MM, fallback: 4 },
  { control: 'number', field: 'paddingTopMm', label: 'Padding Top (mm)', step: HALF_MM, fallback: 2 },
  { control: 'number', field: 'paddingBottomMm', label: 'Padding Bottom (mm)', step: HALF_MM, fallback: 2 },
];
