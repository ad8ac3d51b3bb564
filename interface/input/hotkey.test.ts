import { describe, expect, it } from 'vitest';
import { matchHotkey, parseHotkey, type HotkeyEvent } from './hotkey';
import { normalizeKey } from './keys';

describe('parseHotkey', () => {
  it.each([
    ['Ctrl+Shift+W', ['ctrl', 'shift'], 'W'],
    [' ctrl + k ', ['ctrl'], 'K'],
    ['shift+shift+a', ['shift'], 'A'],
    ['a+b', [], 'B'],
    ['ctrl+shift', ['ctrl', 'shift'], ''],
    ['shift+meta+ctrl+alt+x', ['alt', 'ctrl', 'meta', 'shift'], 'X'],
    ['command+option+l', ['alt', 'meta'], 'L'],
    ['cmd+control+return', ['ctrl', 'meta'], 'Enter'],
    ['up', [], 'ArrowUp'],
    ['esc', [], 'Escape'],
    ['del', [], 'Delete'],
    ['space', [], ' '],
    ['f12', [], 'F12'],
    ['ctrl+,', ['ctrl'], ','],
    ['ctrl++', ['ctrl'], ''],
    ['constructor', [], 'constructor'],
  ])('%j gives %j and %j', (input, modifiers, key) => {
    expect(parseHotkey(input)).toEqual({ modifiers, key, originalKey: input });
  });

  it('gives empty fields for a missing or empty string', () => {
    for (const input of [undefined, null, '']) {
      expect(parseHotkey(input)).toEqual({ modifiers: [], key: '', originalKey: '' });
    }
  });
});

const press = (key: string, mods: string[] = [], code = ''): HotkeyEvent => ({
  key,
  code,
  ctrlKey: mods.includes('ctrl'),
  shiftKey: mods.includes('shift'),
  altKey: mods.includes('alt'),
  metaKey: mods.includes('meta'),
});

describe('matchHotkey', () => {
  it.each([
    ['meta+k', press('k', ['meta']), true],
    ['meta+k', press('K', ['meta', 'shift']), false],
    ['meta+shift+z', press('Z', ['meta', 'shift']), true],
    ['meta+shift+z', press('z', ['meta', 'shift']), true],
    ['ctrl+shift+w', press('W', ['ctrl', 'shift']), true],
    ['ctrl+,', press(',', ['ctrl']), true],
    ['ctrl+a', press('a', ['ctrl', 'alt']), false],
    ['ctrl+a', press('a'), false],
    ['enter', press('Enter', ['shift']), false],
    ['enter', press('Enter'), true],
    ['space', press(' '), true],
    ['esc', press('Escape'), true],
    ['f2', press('F2'), true],
    ['arrowdown', press('ArrowDown'), true],
    ['tab', press('Tab'), true],
    ['shift+tab', press('Tab', ['shift'], 'Tab'), true],
    ['shift+tab', press('Unidentified', ['shift'], 'Tab'), true],
    ['tab', press('Unidentified', [], 'KeyQ'), false],
    ['ctrl+shift', press('Shift', ['ctrl', 'shift'], 'ShiftLeft'), false],
    ['', press('a'), false],
    ['ctrl++', press('+', ['ctrl']), false],
  ])('%j against %j is %s', (hotkey, event, expected) => {
    expect(matchHotkey(event, parseHotkey(hotkey))).toBe(expected);
  });
});

describe('normalizeKey', () => {
  it('reads WebKitGTK Shift+Tab as Tab and leaves other keys alone', () => {
    expect(normalizeKey({ key: 'Unidentified', code: 'Tab' })).toBe('Tab');
    expect(normalizeKey({ key: 'Unidentified', code: 'KeyA' })).toBe('Unidentified');
    expect(normalizeKey({ key: 'Tab', code: 'Tab' })).toBe('Tab');
    expect(normalizeKey({ key: 'a', code: 'KeyA' })).toBe('a');
  });
});
