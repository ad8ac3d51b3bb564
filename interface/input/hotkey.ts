// Shortcut strings ("ctrl+shift+w", "shift+tab", "f2", "ctrl+,"): parsing and matching.

import { normalizeKey, type KeyValueEvent } from './keys';

export type Modifier = 'alt' | 'ctrl' | 'meta' | 'shift';

export interface ParsedHotkey {
  /** Without repeats, in plain text order: alt, ctrl, meta, shift. */
  modifiers: Modifier[];
  /** One key value, possibly empty. */
  key: string;
  /** The string as it was given. */
  originalKey: string;
}

type Alias = { modifier: Modifier } | { key: string };

const ALIAS_ROWS: ReadonlyArray<readonly [readonly string[], Alias]> = [
  [['command', 'cmd', 'meta'], { modifier: 'meta' }],
  [['ctrl', 'control'], { modifier: 'ctrl' }],
  [['shift'], { modifier: 'shift' }],
  [['alt', 'option'], { modifier: 'alt' }],
  [['escape', 'esc'], { key: 'Escape' }],
  [['enter', 'return'], { key: 'Enter' }],
  [['space'], { key: ' ' }],
  [['tab'], { key: 'Tab' }],
  [['delete', 'del'], { key: 'Delete' }],
  [['backspace'], { key: 'Backspace' }],
  [['insert'], { key: 'Insert' }],
  [['home'], { key: 'Home' }],
  [['end'], { key: 'End' }],
  [['pageup'], { key: 'PageUp' }],
  [['pagedown'], { key: 'PageDown' }],
  [['arrowup', 'up'], { key: 'ArrowUp' }],
  [['arrowdown', 'down'], { key: 'ArrowDown' }],
  [['arrowleft', 'left'], { key: 'ArrowLeft' }],
  [['arrowright', 'right'], { key: 'ArrowRight' }],
  ...Array.from({ length: 12 }, (_, i) => [[`f${i + 1}`], { key: `F${i + 1}` }] as const),
];

/** Token aliases of the matcher; a token not listed stands for itself. */
export const HotkeyAliases: ReadonlyMap<string, Alias> = new Map(
  ALIAS_ROWS.flatMap(([tokens, alias]) => tokens.map((token) => [token, alias] as const)),
);

export const MODIFIER_FLAGS = {
  alt: 'altKey',
  ctrl: 'ctrlKey',
  meta: 'metaKey',
  shift: 'shiftKey',
} as const satisfies Record<Modifier, keyof KeyboardEvent>;

export const MODIFIERS = Object.keys(MODIFIER_FLAGS) as Modifier[];

export type HotkeyEvent = KeyValueEvent & Pick<KeyboardEvent, 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey'>;

const upperSingleLetter = (key: string) => (/^[a-z]$/.test(key) ? key.toUpperCase() : key);

export function parseHotkey(hotkey?: string | null): ParsedHotkey {
  if (!hotkey) return { modifiers: [], key: '', originalKey: '' };
  const modifiers: Modifier[] = [];
  let key = '';
  for (const part of hotkey.toLowerCase().split('+').map((p) => p.trim())) {
    const alias = HotkeyAliases.get(part);
    if (alias && 'modifier' in alias) {
      if (!modifiers.includes(alias.modifier)) modifiers.push(alias.modifier);
    } else {
      key = alias ? alias.key : part;
    }
  }
  modifiers.sort();
  return { modifiers, key: upperSingleLetter(key), originalKey: hotkey };
}

/** True when the event holds exactly the parsed modifiers and its key equals the parsed key. */
export function matchHotkey(event: HotkeyEvent, hotkey: ParsedHotkey): boolean {
  const held = MODIFIERS.filter((m) => event[MODIFIER_FLAGS[m]]);
  if (held.length !== hotkey.modifiers.length || held.some((m) => !hotkey.modifiers.includes(m))) return false;
  if (hotkey.key === '' || hotkey.key === '+') return false;
  return upperSingleLetter(normalizeKey(event)).toLowerCase() === hotkey.key.toLowerCase();
}
