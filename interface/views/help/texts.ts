// Every visible and logged text of the contextual help outside its table.

export const HELP_TEXT = {
  toggleHelp: 'Toggle help documentation',
  toggleShortcuts: 'Toggle keyboard shortcuts',
  close: 'Close help menu',
  noHelpContent: 'No help content available for this context',
  noShortcuts: 'No keyboard shortcuts available for this context',
  openUrlFailed: 'Failed to open URL:',
} as const;
