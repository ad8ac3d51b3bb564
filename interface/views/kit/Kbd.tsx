// One key cap with free content (for example "↑↓" or "Esc").

import type { ReactNode } from 'react';
import { SYMBOL_LABELS } from '../../input/keyCaps';
import { isMacPlatform } from '../../input/platform';
import { KeyCap } from '../../input/ShortcutKeys';

export function Kbd({ children }: { children?: ReactNode }) {
  const symbol = typeof children === 'string' && SYMBOL_LABELS.has(children);
  return (
    <KeyCap symbol={symbol} isMac={isMacPlatform()}>
      {children}
    </KeyCap>
  );
}
