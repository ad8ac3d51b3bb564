// Every visible and logged text of the shell, the columns and the rows.

export const VIEW_TEXTS = {
  // Menus
  newFile: 'New File',
  newFromTemplate: 'New from Template',
  openFile: 'Open File',
  closeFile: 'Close File',
  print: 'Print',
  trash: 'Trash',
  settings: 'Settings',
  checkForUpdates: 'Check for Updates',
  helpAndSupport: 'Help & Support',
  launchStack: 'Launch Stack',
  deleteFinishedItems: 'Delete Finished Items',
  sortFinishedItems: 'Sort Finished Items',

  // Columns
  createNewItem: 'Create a new item',
  toCreateNewItem: 'to create a new item',
  toExitEditMode: 'to exit edit mode',

  // Floating action bar
  edit: 'Edit',
  exitEditMode: 'Exit Edit Mode',
  createBelow: 'Create Below',
  createChild: 'Create Child',
  delete: 'Delete',

  // Rows
  checkBox: 'Check box',
  percent: (value: number) => `${value} %`,

  // Console
  commandNotBuilt: (commandId: string) => `${commandId} is not built yet`,
  supportUrlFailed: 'Failed to open support URL:',
} as const;

/** The help site; "Help & Support" opens its support page. */
export const HELP_SITE = 'https://quorvane.app';
export const SUPPORT_PATH = '/support';
