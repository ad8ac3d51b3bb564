// The console lines of the interface's error reporting, exactly as written.
export const ERROR_REPORTING_TEXTS = {
  initializing: "📊 SENTRY Frontend - Initialisation du système de rapports d'erreurs",
  initialized: '✅ SENTRY Frontend - Système initialisé avec vérification des préférences',
  checking: "🔍 SENTRY Frontend - Vérification des préférences utilisateur pour envoi d'événement",
  consented: "✅ SENTRY Frontend - Utilisateur a consenti : envoi de l'événement",
  notConsented: "🔒 SENTRY Frontend - Utilisateur n'a pas consenti : événement ignoré",
  filterFailed: '⚠️ SENTRY Frontend - Error during preference verification:',
  forSafety: '🔒 SENTRY Frontend - For safety, event ignored',
  storeFailed: 'SENTRY Frontend - Error during store access:',
} as const;
