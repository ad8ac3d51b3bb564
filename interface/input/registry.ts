// The shortcut registry: shortcut strings, exactly as registered, in the order of their
// first registration, each with its registrations in the order they were made.

import { matchHotkey, parseHotkey } from './hotkey';

export interface HotkeyOptions {
  /** Cancel the key event's default action when the registration runs. */
  preventDefault?: boolean;
  /** Also act when the key event comes from an editable element. */
  enableOnContentEditable?: boolean;
}

export type HotkeyCallback = (event: KeyboardEvent) => void;

interface Registration {
  callback: HotkeyCallback;
  options: HotkeyOptions;
}

/** Content-editable elements, INPUT and TEXTAREA. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!target || typeof target !== 'object') return false;
  const element = target as Partial<HTMLElement>;
  return element.isContentEditable === true || element.tagName === 'INPUT' || element.tagName === 'TEXTAREA';
}

export class HotkeyRegistry {
  private readonly byString = new Map<string, Registration[]>();

  /** Adds one registration per string; the returned function removes them again. */
  register(keys: string | readonly string[], callback: HotkeyCallback, options: HotkeyOptions = {}): () => void {
    const made = (typeof keys === 'string' ? [keys] : keys).map((hotkey) => {
      const registration: Registration = { callback, options };
      const list = this.byString.get(hotkey);
      if (list) list.push(registration);
      else this.byString.set(hotkey, [registration]);
      return [hotkey, registration] as const;
    });
    return () => {
      for (const [hotkey, registration] of made) {
        const list = this.byString.get(hotkey);
        const index = list ? list.indexOf(registration) : -1;
        if (!list || index < 0) continue;
        list.splice(index, 1);
        if (list.length === 0) this.byString.delete(hotkey);
      }
    };
  }

  /** The registered strings, in order. */
  hotkeys(): string[] {
    return [...this.byString.keys()];
  }

  /**
   * Runs every registration whose string matches the key press. Works on a snapshot, so
   * callbacks that register or unregister do not disturb the pass; a callback that throws
   * is reported and does not stop the others.
   */
  dispatch(event: KeyboardEvent): void {
    const editable = isEditableTarget(event.target);
    const snapshot = Array.from(this.byString, ([hotkey, list]) => [hotkey, [...list]] as const);
    for (const [hotkey, list] of snapshot) {
      if (!matchHotkey(event, parseHotkey(hotkey))) continue;
      for (const { callback, options } of list) {
        if (editable && !options.enableOnContentEditable) continue;
        if (options.preventDefault) event.preventDefault();
        try {
          callback(event);
        } catch (error) {
          console.error(error);
        }
      }
    }
  }
}
