// Enter in a form dialog that has an action of its own (print, launch, confirm), as in any
// desktop form: the focused button takes Enter itself, any other place runs the dialog's action.
import { useLayoutEffect, useRef } from 'react';

/** Controls that act on Enter themselves: push buttons, select buttons, links, tabs, text areas. */
const TAKES_ENTER = 'button, a[href], textarea, [role="button"], [role="combobox"], [role="link"], [role="tab"]';

/**
 * What an Enter press means there: "action" for a plain Enter on the dialog, a switch or a
 * field; "control" when the focused control takes it, when it picks an entry of an open
 * list or an input method is composing; "nothing" with Shift, Control, Alt or Meta held.
 * Null for any other key.
 */
export function dialogEnter(event: KeyboardEvent): 'action' | 'control' | 'nothing' | null {
  if (event.key !== 'Enter') return null;
  if (event.isComposing) return 'control';
  const target = event.target instanceof Element ? event.target : null;
  if (target?.closest('[role="listbox"]')) return 'control';
  if (event.shiftKey || event.ctrlKey || event.metaKey || event.altKey) return 'nothing';
  return target?.closest(TAKES_ENTER) ? 'control' : 'action';
}

/**
 * While `active`, a dialog's Enter on the whole window, ahead of every control (so a switch
 * is never turned by it): runs `onAction` for "action", and cancels the key's default action
 * for "action" and "nothing". Installed as the dialog opens, in the same turn.
 */
export function useDialogEnter(active: boolean, onAction: () => void): void {
  const latest = useRef(onAction);
  useLayoutEffect(() => {
    latest.current = onAction;
  });
  useLayoutEffect(() => {
    if (!active) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      const meaning = dialogEnter(event);
      if (meaning !== 'action' && meaning !== 'nothing') return;
      event.preventDefault();
      if (meaning === 'action') latest.current();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [active]);
}
