// Every exact text of the print dialog.

export const DIALOG_TEXTS = {
  title: 'Print',
  description: 'Configure your print settings and preview the output',
  hint: 'The printed result may differ from what you see on screen.',
  cancel: 'Cancel',
  close: 'Close',
  openPrintSettings: 'Open Print Settings',
  help: 'Printing help',
  settings: 'Print settings',

  // Options
  whatToPrint: 'What to Print',
  whatToPrintDescription: 'Choose the scope of tasks to include in the print output',
  printOptions: 'Print Options',
  printOptionsDescription: 'Select which task details to include in the print output',
  printBreadcrumb: 'Print Breadcrumb',
  printBreadcrumbDescription: 'Include the full hierarchy path above each task',
  printFinishedTasks: 'Print Finished Tasks',
  printFinishedTasksDescription: 'Include completed tasks in the print output',
  markAsFinished: 'Mark as Finished After Print',
  markAsFinishedDescription: 'Automatically mark printed tasks as finished',
  scopeColumn: 'Column',
  scopeColumnDescription: 'Print all items in the current column.',
  scopeSelection: 'Selection',
  scopeSelectionDescription: 'Print only the selected items.',

  // Preview and status
  nothingToPrint: 'Nothing to print',
  limitedTo: (limit: number) => `Limited to ${limit} items for performance`,
  largePrint: 'You are about to print a large number of items.',

  // Button
  printing: 'Printing...',
  printCount: (count: number) => `Print (${count} item${count === 1 ? '' : 's'})`,

  // Error view
  printFailed: 'Print Failed',
  dismiss: 'Dismiss',
  tryAgain: 'Try Again',
  errorDetails: 'Error Details',
  copy: 'Copy',
  copied: 'Copied!',
  details: (code: string | undefined, time: string, message: string) =>
    ['[Print Error]', `Code: ${code ?? 'UNKNOWN'}`, `Time: ${time}`, `Message: ${message}`].join('\n'),

  // Console
  helpUrlFailed: 'Failed to open compatible printers URL:',
  copyFailed: 'Failed to copy error to clipboard:',
} as const;

/** The printing help page, under the support site. */
export const PRINTING_HELP_PATH = '/support/printing';
