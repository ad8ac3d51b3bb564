// Provider of the page's toasts: 5 s display time unless a toast says otherwise, at most three
// shown at once, newest first.

import { Toast } from '@base-ui/react/toast';
import { useEffect, type ReactNode } from 'react';
import { TOAST_LIMIT, TOAST_TIMEOUT_MS } from './timings';
import { attachToastProvider, toastManager } from './toast';

export function ToastProvider({ children }: { children?: ReactNode }) {
  useEffect(() => attachToastProvider(), []);
  return (
    <Toast.Provider toastManager={toastManager} timeout={TOAST_TIMEOUT_MS} limit={TOAST_LIMIT}>
      {children}
    </Toast.Provider>
  );
}
