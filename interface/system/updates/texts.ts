// Every visible and console text of the update notifications.

export const UPDATE_TEXTS = {
  availableTitle: 'Update Available',
  availableDescription: (version: string) =>
    `Version ${version} is available. Update now to get the latest features and improvements.`,
  installAction: 'Install & Restart',
  upToDateTitle: 'Up to Date',
  upToDateDescription: 'You are using the latest version of the application.',
  whatsNew: "See what's new",
  restarting: 'Restarting application...',
  completedMark: '✓',

  checkFailed: 'Failed to check for updates:',
  installFailed: 'Failed to install update:',
  installFailedRetry: 'Update installation failed - user will need to retry',
  relaunchFailed: 'Failed to relaunch application:',
  changelogFailed: 'Failed to open changelog URL:',
  manualCheck: 'Check for updates command triggered (manual check)',
  notInitialized: 'Update checker not initialized',
} as const;

export type UpdatePhase = 'downloading' | 'installing' | 'completed';

/** The progress line of each phase. */
export const PHASE_TEXTS: Record<UpdatePhase, string> = {
  downloading: 'Downloading update...',
  installing: 'Installing update...',
  completed: 'Update completed!',
};

/** The action button's label while an installation runs. */
export const PHASE_LABELS: Record<UpdatePhase, string> = {
  downloading: 'Downloading update',
  installing: 'Installing update',
  completed: 'Restarting...',
};

/** The changelog page's path on the product's web site. */
export const CHANGELOG_PATH = '/support/changelog';
