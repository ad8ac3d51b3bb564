// Every exact text of the printing settings tab.
import type { PrintItem } from '../items/print-item';

export const SETTINGS_TEXTS = {
  mode: 'Mode',
  livePreview: 'Live preview',
  fontSize: 'Font size',

  // PDF panel
  openAfterExport: 'Open PDF After Export',
  openAfterExportDescription: 'Automatically open the PDF file in your default viewer after export',
  outputDirectory: 'Output Directory',
  outputDirectoryDescription: 'Choose where the PDF files will be saved on your computer',
  outputDirectoryPlaceholder: '/path/to/folder',
  outputDirectoryTitle: 'Output directory',
  choose: 'Choose…',
  chooserTitle: 'Choose output directory',
  pageFormat: 'Page Format',
  pageFormatDescription: 'Select the paper size for the PDF export',
  tasksPerPage: 'Tasks Per Page',
  tasksPerPageDescription: 'Choose how many tasks will be arranged in a fixed grid on each page',

  // The printer model and print type of the receipt and Bluetooth printers
  printerModel: 'Printer Model',
  printerModelDescription: 'Select the model to ensure proper command compatibility',
  printType: 'Print Type',
  printTypeDescription: "Direct mode for speed. Use image mode if some characters don't print correctly or for customization",

  // Image settings
  hardwareMarginNote: 'Note: Some printers may have additional hardware margins (typically 2-4mm) that cannot be printed on.',

  // Advanced options
  advancedOptions: 'Advanced Options',
  advancedOptionsDescription: 'Enable expert-level printer configuration',
  advancedWarning:
    "These settings are for advanced users. Only modify them if you understand your printer's specifications. Incorrect values may cause printing issues.",

  // Console records
  renderFailed: 'Failed to render image preview:',
  pickFailed: 'Failed to pick directory:',
} as const;

/** The ticket every live preview draws. */
export const SAMPLE_TICKET: PrintItem = {
  title: 'Sample task title for preview',
  breadcrumb: ['Home', 'Project'],
  checklist: ['First checklist item', 'Second checklist item'],
};
