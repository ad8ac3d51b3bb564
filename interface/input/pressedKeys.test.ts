import { afterEach, describe, expect, it } from 'vitest';
import { PressedKeyTracker, isHotkeyPressed, pressedKeyTracker } from './pressedKeys';

type Mod = 'ctrl' | 'shift' | 'alt' | 'meta';
const FLAGS = { ctrl: 'ctrlKey', shift: 'shiftKey', alt: 'altKey', meta: 'metaKey' } as const;
const MOD_CODES: Record<string, Mod> = { ShiftLeft: 'shift', ControlLeft: 'ctrl', AltLeft: 'alt', MetaLeft: 'meta' };

/** Plays presses ("+Code") and releases ("-Code"), keeping the modifier flags as a keyboard would. */
function play(steps: string[], target: EventTarget = document) {
  const held = new Set<Mod>();
  for (const step of steps) {
    const code = step.slice(1);
    const down = step[0] === '+';
    const mod = MOD_CODES[code];
    if (mod && down) held.add(mod);
    const init: KeyboardEventInit = { code, key: code, bubbles: true };
    for (const m of held) init[FLAGS[m]] = true;
    target.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', init));
    if (mod && !down) held.delete(mod);
  }
}

afterEach(() => pressedKeyTracker.clear());

describe('PressedKeyTracker', () => {
  it.each([
    // presses and releases, held-key texts afterwards
    [['+ShiftLeft'], ['shift+ShiftLeft']],
    [['+ControlLeft', '+KeyC'], ['ctrl+ControlLeft', 'ctrl+KeyC']],
    [['+ControlLeft', '+ShiftLeft', '+AltLeft', '+MetaLeft', '+KeyX'], ['ctrl+ControlLeft', 'ctrl+shift+ShiftLeft', 'ctrl+shift+alt+AltLeft', 'ctrl+shift+alt+meta+MetaLeft', 'ctrl+shift+alt+meta+KeyX']],
    [['+ControlLeft', '+KeyC', '-KeyC'], ['ctrl+ControlLeft']],
    [['+ControlLeft', '+KeyC', '-ControlLeft'], []],
    [['+KeyC', '+ShiftLeft', '-KeyC'], ['KeyC', 'shift+ShiftLeft']],
    [['+KeyC', '+ShiftLeft', '-ShiftLeft'], ['KeyC']],
    [['+ShiftLeft', '+MetaLeft', '-ShiftLeft'], []],
  ])('%j leaves %j', (steps, texts) => {
    play(steps);
    expect([...pressedKeyTracker.pressedKeys].sort()).toEqual([...texts].sort());
  });

  it.each([
    // presses, asked strings, answer
    [['+ShiftLeft', '+MetaLeft'], 'shift', true],
    [['+ShiftLeft', '+MetaLeft'], 'meta+shift+z', true],
    [['+ShiftLeft'], 'meta', false],
    [['+ShiftLeft'], ['meta', 'shift'], true],
    [['+ShiftLeft', '+MetaLeft', '-ShiftLeft'], 'meta', false],
    [['+ShiftLeft', '+MetaLeft', '-ShiftLeft', '+MetaLeft'], 'meta', true],
    [['+ControlLeft'], 'ctrl', true],
    [['+ControlLeft', '-ControlLeft'], 'ctrl', false],
    [[], 'a', true],
    [[], [], false],
  ])('after %j, isHotkeyPressed(%j) is %s', (steps, asked, answer) => {
    play(steps);
    expect(isHotkeyPressed(asked)).toBe(answer);
  });

  it('empties the set when the window loses or gains the focus', () => {
    for (const type of ['blur', 'focus']) {
      play(['+ControlLeft', '+KeyA']);
      expect(isHotkeyPressed('ctrl')).toBe(true);
      window.dispatchEvent(new Event(type));
      expect(pressedKeyTracker.pressedKeys.size).toBe(0);
    }
  });

  it('sees presses anywhere in the document', () => {
    const field = document.createElement('input');
    document.body.append(field);
    play(['+ShiftLeft'], field);
    expect(isHotkeyPressed('shift')).toBe(true);
    field.remove();
  });

  it('stops following a document once detached', () => {
    const tracker = new PressedKeyTracker();
    const doc = document.implementation.createHTMLDocument();
    const detach = tracker.attach(doc, window);
    play(['+ShiftLeft'], doc);
    detach();
    play(['+AltLeft'], doc);
    expect([...tracker.pressedKeys]).toEqual(['shift+ShiftLeft']);
  });
});
