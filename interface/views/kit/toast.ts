// The one toast manager of the page, usable from plain code (for example a failed save).
// Toasts added before the provider has mounted are kept and shown once it mounts.

import { Toast } from '@base-ui/react/toast';
import type { ReactNode } from 'react';

export interface ToastOptions {
  id?: string;
  title?: ReactNode;
  description?: ReactNode;
  type?: string;
  /** Milliseconds until it closes by itself; 0 keeps it until closed. */
  timeout?: number;
  actionProps?: { children?: ReactNode; onClick?: () => void; disabled?: boolean };
  data?: object;
}

export const toastManager = Toast.createToastManager();

let providerMounted = false;
let pending: (ToastOptions & { id: string })[] = [];
let pendingCount = 0;

/** Shows a toast; answers its id. */
export function toast(options: ToastOptions): string {
  if (providerMounted) return toastManager.add(options);
  const id = options.id ?? `toast-early-${++pendingCount}`;
  pending.push({ ...options, id });
  return id;
}

/** Closes one toast, or all of them without an id. */
export function closeToast(id?: string): void {
  if (providerMounted) toastManager.close(id);
  else pending = id === undefined ? [] : pending.filter((options) => options.id !== id);
}

/** Called by the toast provider when it mounts; the answer is called when it unmounts. */
export function attachToastProvider(): () => void {
  providerMounted = true;
  const waiting = pending;
  pending = [];
  for (const options of waiting) toastManager.add(options);
  return () => {
    providerMounted = false;
  };
}
