// Every exact text of the system printer senders.

/** What a sender writes to the console, and the prefix of its failure. */
export interface SenderTexts {
  consoleText: string;
  prefix: string;
}

export const RECEIPT_DIRECT: SenderTexts = {
  consoleText: 'Failed to print directly to receipt printer:',
  prefix: 'Direct printing failed: ',
};

export const RECEIPT_IMAGE: SenderTexts = {
  consoleText: 'Failed to print images to receipt printer:',
  prefix: 'Image printing failed: ',
};

export const LP_IMAGE: SenderTexts = {
  consoleText: 'Failed to print images via lp:',
  prefix: 'LP image printing failed: ',
};

export const TEXT = {
  noPngContext: 'Could not create 2d context for PNG conversion',
  noPngBlob: 'Failed to create PNG blob',
  // Our own: a setting outside the schema's range, refused before any job.
  invalidSetting: (path: string, message: string) => `Invalid value for ${path}: ${message}`,
} as const;

/** The texts of the system receipt printer and CUPS image printer panels. */
export const PANEL_TEXTS = {
  printer: 'Printer',
  receiptPrinterDescription: 'Select the receipt printer connected to your system',
  fetchFailed: 'Failed to fetch printers:',

  cupsPrinterDescription: "Select the printer configured in Linux (the system's printer settings)",
  loading: 'Loading printers...',
  noPrinters: 'No printers found',
  loadFailedConsole: 'Failed to load printers:',
  loadFailed: 'Failed to load printers.',
  preventTrim: 'Prevent Trim',
  preventTrimDescription: 'Adds a thin black line at the bottom to ensure CUPS respects the padding',
} as const;
