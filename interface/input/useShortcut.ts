// Shortcuts of action-table entries: registered in the shortcut registry, and passed on
// only in the entry's contexts.

import { useEffect, useLayoutEffect, useRef } from 'react';
import type { InterfaceContext } from './contexts';
import { useHotkeysContext } from './HotkeysProvider';
import type { HotkeyCallback, HotkeyOptions } from './registry';

export type ContextGetter = () => InterfaceContext;

/**
 * Wraps a callback in the context gate: the context is read when the registration runs
 * (after the registry has cancelled the default action, if asked) and the callback runs
 * only when the entry lists that context.
 */
export function gated(
  entry: { context: readonly InterfaceContext[] },
  getContext: ContextGetter,
  callback: HotkeyCallback,
): HotkeyCallback {
  return (event) => {
    if (entry.context.includes(getContext())) callback(event);
  };
}

export interface ShortcutOptions extends HotkeyOptions {
  getContext: ContextGetter;
}

/** Registers the keys for as long as the calling view exists, always calling its latest callback. */
export function useShortcut(
  entry: { context: readonly InterfaceContext[] },
  keys: string | readonly string[],
  callback: HotkeyCallback,
  { getContext, preventDefault = false, enableOnContentEditable = false }: ShortcutOptions,
): void {
  const { registerHotkey } = useHotkeysContext();
  const latest = useRef({ callback, getContext });
  useLayoutEffect(() => {
    latest.current = { callback, getContext };
  });
  // A list given afresh on every render must not re-register: depend on its content.
  const keyList = [keys].flat().join('\n');

  useEffect(
    () =>
      registerHotkey(
        keyList.split('\n'),
        gated(entry, () => latest.current.getContext(), (event) => latest.current.callback(event)),
        { preventDefault, enableOnContentEditable },
      ),
    [registerHotkey, entry, keyList, preventDefault, enableOnContentEditable],
  );
}
