// Every visible and logged text of the application shell.
export const SHELL_TEXTS = {
  // Version label
  loading: 'Chargement...',
  unknownVersion: 'Inconnue',
  unknownName: 'Application',
  appInfoFailed: "Erreur lors de la récupération des informations de l'application:",

  // A secret setting kept in memory only
  secretNotSavedTitle: (name: string) => `The ${name} is kept for this session only`,
  secretNotSavedDescription: (cause: string) => `The system keyring could not store it: ${cause}`,

  // The page was loaded again after its web process ended
  pageRecoveredTitle: 'The window stopped unexpectedly and was reloaded',
  pageRecoveredDescription: 'The open document was reopened as last saved; what was typed after that may be missing.',

  // A save found the file changed by another program
  keptCopyTitle: 'The file was changed by another program',
  keptCopyDescription: (name: string) => `Its version is kept beside yours as “${name}”.`,

  // Console
  dpiApplied: (zoom: number, scale: number, ratio: number) =>
    `🖥️ DPI - Applied zoom correction: ${zoom} (scaleFactor: ${scale}, devicePixelRatio: ${ratio})`,
  dpiFailed: '⚠️ DPI - Failed to check scale factor:',
} as const;
