import { useEffect } from 'react';
import { invoke, isNativeShell } from '../core/host';

/** Root view: mounts, then asks the host to show the window. */
export function App() {
  useEffect(() => {
    if (isNativeShell()) void invoke('show_window').catch((error) => console.error(error));
  }, []);
  return null;
}
