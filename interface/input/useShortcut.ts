// Shortcuts of action-table entries: registered in the shortcut registry, and passed on
// only in the entry's contexts.

import { useEffect, useLayoutEffect, useRef } from 'react';
import { FORM_DIALOG_CONTEXTS, type InterfaceContext } from './contexts';
import { useHotkeysContext } from './HotkeysProvider';
import type { HotkeyCallback, HotkeyOptions } from './registry';

export type ContextGetter = () => InterfaceContext;

/**
 * Wraps a callback in the context gate: the context is read when the registration runs and
 * the callback runs only when the entry lists that context. A binding that asks for it
 * cancels the key's default action first, also when its gate fails, except in a form
 * dialog: there a key the binding does not act on keeps its default action (Tab moves the
 * focus, Enter activates the focused button).
 */
export function gated(
  entry: { context: readonly InterfaceContext[] },
  getContext: ContextGetter,
  callback: HotkeyCallback,
  preventDefault = false,
): HotkeyCallback {
  return (event) => {
    const context = getContext();
    const passes = entry.context.includes(context);
    if (preventDefault && (passes || !FORM_DIALOG_CONTEXTS.includes(context))) event.preventDefault();
    if (passes) callback(event);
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
        gated(entry, () => latest.current.getContext(), (event) => latest.current.callback(event), preventDefault),
        // The gate cancels the default action itself: whether it does depends on the context.
        { enableOnContentEditable },
      ),
    [registerHotkey, entry, keyList, preventDefault, enableOnContentEditable],
  );
}
