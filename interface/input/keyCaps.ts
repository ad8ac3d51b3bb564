// Shortcut strings as key caps: display tokens and their labels per platform.

const ALIAS_ROWS: ReadonlyArray<readonly [readonly string[], string]> = [
  [['command', 'cmd', 'meta'], 'meta'],
  [['ctrl', 'control'], 'control'],
  [['shift'], 'shift'],
  [['alt', 'option'], 'alt'],
  [['escape', 'esc'], 'escape'],
  [['enter', 'return'], 'enter'],
  [['space'], ' '],
  [['tab'], 'tab'],
  [['delete', 'del'], 'delete'],
  ...['backspace', 'insert', 'home', 'end', 'pageup', 'pagedown', 'arrowup', 'arrowdown', 'arrowleft', 'arrowright'].map(
    (token) => [[token], token] as const,
  ),
  [['up'], 'arrowup'],
  [['down'], 'arrowdown'],
  [['left'], 'arrowleft'],
  [['right'], 'arrowright'],
  ...Array.from({ length: 12 }, (_, i) => [[`f${i + 1}`], `f${i + 1}`] as const),
];

/** Tokens of shortcut strings mapped to display tokens; a token not listed stands for itself. */
export const KeyCapAliases: ReadonlyMap<string, string> = new Map(
  ALIAS_ROWS.flatMap(([tokens, display]) => tokens.map((token) => [token, display] as const)),
);

export const KEY_CAP_MODIFIERS: readonly string[] = ['control', 'shift', 'alt', 'meta'];

const LABEL_ROWS: ReadonlyArray<readonly [string, string | null, string]> = [
  // display token, macOS label (null: none), label elsewhere
  ['meta', '⌘', 'Win'],
  ['control', '⌃', 'Ctrl'],
  ['shift', '⇧', 'Shift'],
  ['alt', '⌥', 'Alt'],
  ['enter', '↵', 'Enter'],
  ['delete', '⌫', 'Delete'],
  ['backspace', null, 'Backspace'],
  ['escape', '⎋', 'Escape'],
  ['tab', '⇥', 'Tab'],
  ['capslock', '⇪', 'Caps Lock'],
  [' ', '␣', 'Space'],
  ['arrowup', '↑', '↑'],
  ['arrowright', '→', '→'],
  ['arrowdown', '↓', '↓'],
  ['arrowleft', '←', '←'],
  ['pageup', '⇞', 'Page Up'],
  ['pagedown', '⇟', 'Page Down'],
  ['home', '↖', 'Home'],
  ['end', '↘', 'End'],
  ['help', '?', 'Help'],
  ['fn', 'Fn', 'Fn'],
  ['win', '⌘', 'Win'],
];

export const MacKeyLabels: ReadonlyMap<string, string> = new Map(
  LABEL_ROWS.flatMap(([token, mac]) => (mac === null ? [] : [[token, mac] as const])),
);
export const KeyNameLabels: ReadonlyMap<string, string> = new Map(LABEL_ROWS.map(([token, , other]) => [token, other]));

/** Labels drawn in the system interface font rather than the monospace one. */
export const SYMBOL_LABELS: ReadonlySet<string> = new Set([
  '↵', '⌫', '⎋', '⇥', '⇪', '↑', '→', '↓', '←', '⇞', '⇟', '↖', '↘', '␣', '⌘', '⌃', '⇧', '⌥',
]);

export interface ParsedKeyCaps {
  /** Display tokens of the modifiers, without repeats, in the order alt, control, meta, shift. */
  modifiers: string[];
  /** Display token of the key; empty when the string names none. */
  key: string;
}

export function parseKeyCaps(shortcut: string): ParsedKeyCaps {
  const modifiers: string[] = [];
  let key = '';
  for (const part of shortcut.toLowerCase().split('+').map((p) => p.trim())) {
    const token = KeyCapAliases.get(part) ?? part;
    if (KEY_CAP_MODIFIERS.includes(token)) {
      if (!modifiers.includes(token)) modifiers.push(token);
    } else {
      key = token;
    }
  }
  modifiers.sort();
  return { modifiers, key: /^[a-z]$/.test(key) ? key.toUpperCase() : key };
}

export interface KeyCap {
  label: string;
  symbol: boolean;
}

/** The caps of the first string of a shortcut; none for an empty or missing one. */
export function keyCaps(shortcut: string | readonly string[] | null | undefined, isMac: boolean): KeyCap[] {
  const first = typeof shortcut === 'string' ? shortcut : shortcut?.[0];
  if (!first) return [];
  const { modifiers, key } = parseKeyCaps(first);
  const labels = isMac ? MacKeyLabels : KeyNameLabels;
  return [...modifiers, ...(key === '' ? [] : [key])].map((token) => {
    const label = labels.get(token) ?? token.toUpperCase();
    return { label, symbol: SYMBOL_LABELS.has(label) };
  });
}
