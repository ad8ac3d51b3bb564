import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ActionTable } from './actionTable';
import { KeyCapAliases, keyCaps, parseKeyCaps } from './keyCaps';
import { isMacPlatform, platformKeys, platformModifier } from './platform';
import { ShortcutKeys } from './ShortcutKeys';

const host = vi.hoisted(() => ({ platform: undefined as string | undefined }));
vi.mock('../core/host', () => ({ hostPlatform: () => host.platform }));

afterEach(() => {
  cleanup();
  host.platform = undefined;
  vi.unstubAllGlobals();
});

const labels = (shortcut: string | string[] | undefined, isMac: boolean) => keyCaps(shortcut, isMac).map((c) => c.label);

describe('key caps', () => {
  it.each([
    // shortcut, macOS labels, labels elsewhere
    ['meta+shift+z', ['⌘', '⇧', 'Z'], ['Win', 'Shift', 'Z']],
    ['shift+meta+option+ctrl+k', ['⌥', '⌃', '⌘', '⇧', 'K'], ['Alt', 'Ctrl', 'Win', 'Shift', 'K']],
    ['meta+,', ['⌘', ','], ['Win', ',']],
    ['ctrl+y', ['⌃', 'Y'], ['Ctrl', 'Y']],
    ['ctrl+shift+w', ['⌃', '⇧', 'W'], ['Ctrl', 'Shift', 'W']],
    ['alt+arrowleft', ['⌥', '←'], ['Alt', '←']],
    ['meta+enter', ['⌘', '↵'], ['Win', 'Enter']],
    ['backspace', ['BACKSPACE'], ['Backspace']],
    ['ctrl+delete', ['⌃', '⌫'], ['Ctrl', 'Delete']],
    ['esc', ['⎋'], ['Escape']],
    ['space', ['␣'], ['Space']],
    ['shift+tab', ['⇧', '⇥'], ['Shift', 'Tab']],
    ['home', ['↖'], ['Home']],
    ['pagedown', ['⇟'], ['Page Down']],
    ['f1', ['F1'], ['F1']],
    ['insert', ['INSERT'], ['INSERT']],
    ['ctrl+ctrl', ['⌃'], ['Ctrl']],
    ['', [], []],
  ])('%j shows %j on macOS and %j elsewhere', (shortcut, mac, other) => {
    expect(labels(shortcut, true)).toEqual(mac);
    expect(labels(shortcut, false)).toEqual(other);
  });

  it('shows the first string of a list, and nothing for a missing one', () => {
    expect(labels(['ctrl+k', 'meta+k'], false)).toEqual(['Ctrl', 'K']);
    expect(labels([], false)).toEqual([]);
    expect(labels(undefined, true)).toEqual([]);
  });

  it('maps 42 tokens and parses modifiers apart from the key', () => {
    expect(KeyCapAliases.size).toBe(42);
    expect(parseKeyCaps('Cmd + Shift + up')).toEqual({ modifiers: ['meta', 'shift'], key: 'arrowup' });
  });

  it('draws symbol labels in the system font, larger on macOS only', () => {
    const { container, rerender } = render(<ShortcutKeys shortcut="meta+shift+z" isMac />);
    const caps = () => [...container.querySelectorAll('kbd')];
    expect(caps().map((c) => [c.textContent, c.style.fontSize, c.style.fontFamily.includes('system-ui')])).toEqual([
      ['⌘', '1rem', true],
      ['⇧', '1rem', true],
      ['Z', '0.75rem', false],
    ]);
    rerender(<ShortcutKeys shortcut="alt+arrowleft" />);
    expect(caps().map((c) => [c.textContent, c.style.fontSize, c.style.fontFamily.includes('system-ui')])).toEqual([
      ['Alt', '0.75rem', false],
      ['←', '0.75rem', true],
    ]);
  });

  it('renders nothing for an entry without keys', () => {
    const { container } = render(<ShortcutKeys shortcut={platformKeys(ActionTable.CheckForUpdatesWithKeyboard, false)} />);
    expect(container.innerHTML).toBe('');
  });
});

describe('platform', () => {
  it.each([
    // published name, web view platform, macOS?
    ['linux', 'MacIntel', false],
    ['macos', 'Linux x86_64', true],
    ['windows', 'MacIntel', false],
    [undefined, 'MacIntel', true],
    [undefined, 'Linux x86_64', false],
  ])('published %j with navigator %j: macOS is %s', (published, navigatorPlatform, mac) => {
    host.platform = published;
    vi.stubGlobal('navigator', { platform: navigatorPlatform });
    expect(isMacPlatform()).toBe(mac);
  });

  it('picks the keys and modifiers of the running platform', () => {
    host.platform = 'linux';
    expect(platformKeys(ActionTable.RedoWithKeyboard)).toBe('ctrl+y');
    expect(platformModifier(ActionTable.AddToSelectionWithMouse)).toBe('ctrl');
    host.platform = 'macos';
    expect(platformKeys(ActionTable.RedoWithKeyboard)).toBe('meta+shift+z');
    expect(platformModifier(ActionTable.AddToSelectionWithMouse)).toBe('meta');
  });
});
