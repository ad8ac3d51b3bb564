// Every exact text of the files screen and the file commands.

export const FILES_TEXT = {
  // Files screen
  title: 'Files Dialog',
  description: 'Create a new file or open an existing one',
  actions: 'Actions',
  newFile: 'New File',
  newFromTemplate: 'New from Template',
  openFile: 'Open File',
  clearRecent: 'Clear Recent Files',
  recentFiles: 'Recent Files',

  // Platform dialogs
  filterName: 'Quorvane files',
  openDocumentTitle: 'Open Document',
  newDocumentTitle: 'New Document',

  // Console
  openingFile: '🎉 Opening file:',
  fileAssociationFailed: '❌ Error configuring file association:',
  currentDocumentReportFailed: 'Failed to tell the host which document is open:',

  // Our own: titles of the toasts that show why a file command failed
  openFailed: 'Could not open the file',
  createFailed: 'Could not create the file',

  // Our own: the question asked when a document that could not be saved is about to be given up
  unsavedTitle: 'Unsaved changes',
  unsavedMessage: (name: string, error: string) => `The last changes to “${name}” could not be saved: ${error}`,
  writeAgain: 'Write Again',
  discardChanges: 'Discard Changes',
  keepOpen: 'Keep Open',
} as const;

/** The document extension, without its dot. */
export const DOCUMENT_EXTENSION = 'qvn';

/** The filter of the open and save dialogs. */
export const DOCUMENT_FILTERS = [{ name: FILES_TEXT.filterName, extensions: [DOCUMENT_EXTENSION] }];

/** The folder part of a recent path is shortened to this many characters. */
export const RECENT_FOLDER_MAX = 30;
