// Constants of the print dialog shared by the flow and the view.
import { LOADING_DELAY_MS } from './timings';

export const PRINT_DIALOG_CONSTANTS = {
  PREVIEW: {
    BACKGROUND_COLOR: '#fff',
    /** The line count above which the large-print warning shows. */
    MAX_ITEMS_WARNING: 100,
    LOADING_DELAY: LOADING_DELAY_MS,
  },
} as const;
