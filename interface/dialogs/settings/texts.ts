// Every exact text of the settings dialog.

export const SETTINGS_TEXT = {
  title: 'Settings',
  description: 'System and printing preferences',
  refused: (key: string) => `Setting ${key} kept its stored value:`,
} as const;
