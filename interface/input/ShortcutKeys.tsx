// Key caps: one cap, and the row of caps for a shortcut string.

import type { CSSProperties, ReactNode } from 'react';
import { keyCaps } from './keyCaps';

const SYSTEM_FONT = '-apple-system, BlinkMacSystemFont, "Segoe UI", system-ui, sans-serif';
const MONO_FONT = '"Geist Mono", monospace';

const rowStyle: CSSProperties = { display: 'inline-flex', alignItems: 'center', gap: 3 };

const capStyle: CSSProperties = {
  display: 'inline-flex',
  alignItems: 'center',
  justifyContent: 'center',
  boxSizing: 'border-box',
  minWidth: 24,
  height: 24,
  lineHeight: 1,
  paddingTop: 0,
  paddingLeft: 6,
  paddingRight: 6,
  border: '1px solid var(--app-border, #323337)',
  borderRadius: 4,
  background: 'var(--app-background2, #1b1d21)',
  color: 'var(--app-text2, #5c5e63)',
};

export interface KeyCapProps {
  children?: ReactNode;
  /** A symbol label, drawn in the system interface font. */
  symbol?: boolean;
  isMac?: boolean;
}

/** One key cap. */
export function KeyCap({ children, symbol = false, isMac = false }: KeyCapProps) {
  return (
    <kbd
      style={{
        ...capStyle,
        fontFamily: symbol ? SYSTEM_FONT : MONO_FONT,
        fontSize: symbol && isMac ? '1rem' : '0.75rem',
      }}
    >
      {children}
    </kbd>
  );
}

export interface ShortcutKeysProps {
  shortcut?: string | readonly string[] | null;
  /** Callers pass the answer of `isMacPlatform`. */
  isMac?: boolean;
}

export function ShortcutKeys({ shortcut, isMac = false }: ShortcutKeysProps) {
  const caps = keyCaps(shortcut, isMac);
  if (caps.length === 0) return null;
  return (
    <span className="shortcut-keys" style={rowStyle}>
      {caps.map(({ label, symbol }, index) => (
        <KeyCap key={index} symbol={symbol} isMac={isMac}>
          {label}
        </KeyCap>
      ))}
    </span>
  );
}
