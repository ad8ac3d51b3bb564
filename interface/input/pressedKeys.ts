// Which keys are held, with the modifiers that were down when each was pressed.
// Pointer input asks it whether a modifier is held during a click or a drag.

import { MODIFIER_FLAGS, parseHotkey, type HotkeyEvent, type Modifier } from './hotkey';

type KeyEvent = Pick<HotkeyEvent, 'code' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey'>;

/** Prefix order of a held-key text. */
const PREFIX_ORDER: readonly Modifier[] = ['ctrl', 'shift', 'alt', 'meta'];

const MODIFIER_CODES: ReadonlyMap<string, Modifier> = new Map([
  ['ShiftLeft', 'shift'],
  ['ShiftRight', 'shift'],
  ['ControlLeft', 'ctrl'],
  ['ControlRight', 'ctrl'],
  ['AltLeft', 'alt'],
  ['AltRight', 'alt'],
  ['MetaLeft', 'meta'],
  ['MetaRight', 'meta'],
]);

const heldText = (event: KeyEvent) =>
  PREFIX_ORDER.filter((m) => event[MODIFIER_FLAGS[m]])
    .map((m) => `${m}+`)
    .join('') + event.code;

export class PressedKeyTracker {
  /** One text per key press seen and not yet released, such as "ctrl+shift+KeyC". */
  readonly pressedKeys = new Set<string>();

  keyDown(event: KeyEvent): void {
    this.pressedKeys.add(heldText(event));
  }

  keyUp(event: KeyEvent): void {
    const modifier = MODIFIER_CODES.get(event.code);
    if (!modifier) {
      this.pressedKeys.delete(heldText(event));
      return;
    }
    for (const text of [...this.pressedKeys]) {
      if (text.includes(`${modifier}+`) || text === event.code) this.pressedKeys.delete(text);
    }
  }

  clear(): void {
    this.pressedKeys.clear();
  }

  /** True when every modifier of one of the strings is held; their keys are not looked at. */
  isHotkeyPressed(hotkeys: string | readonly string[]): boolean {
    const texts = [...this.pressedKeys];
    const held = new Set(PREFIX_ORDER.filter((m) => texts.some((text) => text.includes(`${m}+`))));
    return (typeof hotkeys === 'string' ? [hotkeys] : hotkeys).some((hotkey) =>
      parseHotkey(hotkey).modifiers.every((m) => held.has(m)),
    );
  }

  /** Follows the key presses of a document; losing or gaining the focus empties the set. */
  attach(doc: Document, win: Window): () => void {
    const onKeyDown = (event: KeyboardEvent) => this.keyDown(event);
    const onKeyUp = (event: KeyboardEvent) => this.keyUp(event);
    const onFocusChange = () => this.clear();
    doc.addEventListener('keydown', onKeyDown);
    doc.addEventListener('keyup', onKeyUp);
    win.addEventListener('blur', onFocusChange);
    win.addEventListener('focus', onFocusChange);
    return () => {
      doc.removeEventListener('keydown', onKeyDown);
      doc.removeEventListener('keyup', onKeyUp);
      win.removeEventListener('blur', onFocusChange);
      win.removeEventListener('focus', onFocusChange);
    };
  }
}

/** The page's tracker, listening from the moment the interface is loaded. */
export const pressedKeyTracker = new PressedKeyTracker();
if (typeof document !== 'undefined' && typeof window !== 'undefined') pressedKeyTracker.attach(document, window);

export function isHotkeyPressed(hotkeys: string | readonly string[]): boolean {
  return pressedKeyTracker.isHotkeyPressed(hotkeys);
}
