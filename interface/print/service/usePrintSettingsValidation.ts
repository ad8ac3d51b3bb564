// Whether the printing settings let a print start, and the way to fix them.
import { useRootStore } from '../../core/root-store-context';

export function usePrintSettingsValidation() {
  const store = useRootStore();
  const errorMessage = store.configuration.validatePrintSettings();
  return {
    errorMessage,
    isValid: errorMessage === undefined,
    openSettingsWithPrintTab: () => store.ui.setSettingsDialog({ isOpen: true, activeTab: 'printing' }),
  };
}
