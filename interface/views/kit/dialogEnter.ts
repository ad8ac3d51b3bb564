// Enter in a form dialog that has an action of its own (print, launch, confirm), as in any
// desktop form: a focused push button takes Enter itself, any other place runs the dialog's
// action (a switch or a select is turned or opened with Space, and the arrows for a select).
import { useLayoutEffect, useRef } from 'react';

/** Controls that act on Enter themselves: push buttons (not the switches and selects, which are buttons too), links, text areas. */
const TAKES_ENTER = 'button:not([role="switch"]):not([role="combobox"]), a[href], textarea, [role="button"], [role="link"]';

/**
 * What an Enter press means there: "action" for a plain Enter on the dialog, a switch, a
 * select or a field; "control" when a focused push button takes it, when it picks an entry of
 * an open list or an input method is composing; "nothing" with Shift, Control, Alt or Meta
 * held. Null for any other key.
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
 * A dialog's Enter on the whole window, ahead of every control (so a switch is never turned
 * by it), while `isOpen` answers true when the key comes: runs `onAction` for "action", and
 * cancels the key's default action for "action" and "nothing". The open flag is read at the
 * key, not at the last drawing, so an Enter typed right after the key that opened the dialog
 * is the dialog's even before it is drawn; `onAction` must read what it needs then too.
 */
export function useDialogEnter(isOpen: () => boolean, onAction: () => void): void {
  const latest = useRef({ isOpen, onAction });
  useLayoutEffect(() => {
    latest.current = { isOpen, onAction };
  });
  useLayoutEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!latest.current.isOpen()) return;
      const meaning = dialogEnter(event);
      if (meaning !== 'action' && meaning !== 'nothing') return;
      event.preventDefault();
      if (meaning === 'action') latest.current.onAction();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
