// Every exact text of the page composer and the PDF export.

export const TEXT = {
  noContext: 'Could not create 2d context',
  noReadBackContext: 'Could not get context',
  unknownPageFormat: (format: unknown) => `Unknown page format: ${String(format)}`,
  saveFailedLog: 'Failed to save files:',
  saveFailed: 'File saving failed: ',
  openFailedLog: 'Failed to open exported PDF:',
  unknownError: 'Unknown error',
  fileNamePrefix: 'quorvane-',
  fileNameSuffix: '.pdf',
  temporarySuffix: '.tmp',
};
