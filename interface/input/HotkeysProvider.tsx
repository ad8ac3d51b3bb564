// One per window: owns the shortcut registry and hands it every key press of the document.

import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { HotkeyRegistry, type HotkeyCallback, type HotkeyOptions } from './registry';
import { NO_HOTKEYS_PROVIDER } from './texts';

export interface HotkeysContextValue {
  registerHotkey(keys: string | readonly string[], callback: HotkeyCallback, options?: HotkeyOptions): () => void;
}

const HotkeysContext = createContext<HotkeysContextValue | null>(null);

export function HotkeysProvider({ children }: { children?: ReactNode }) {
  const [registry] = useState(() => new HotkeyRegistry());

  useEffect(() => {
    // Bubble phase on the document: handlers that views attach to their own elements run
    // first and may stop the press; listeners on the window run after the registry.
    const onKeyDown = (event: KeyboardEvent) => registry.dispatch(event);
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [registry]);

  const value = useMemo<HotkeysContextValue>(
    () => ({ registerHotkey: (keys, callback, options) => registry.register(keys, callback, options) }),
    [registry],
  );
  return <HotkeysContext.Provider value={value}>{children}</HotkeysContext.Provider>;
}

export function useHotkeysContext(): HotkeysContextValue {
  const value = useContext(HotkeysContext);
  if (!value) throw new Error(NO_HOTKEYS_PROVIDER);
  return value;
}
