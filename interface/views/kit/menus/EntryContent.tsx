// What a menu entry shows: a small fixed-width icon, the label and, at the right, the key caps
// of its trigger row.

import type { ReactNode } from 'react';
import type { ActionName } from '../../../input/actionTable';
import { isMacPlatform } from '../../../input/platform';
import { ShortcutKeys } from '../../../input/ShortcutKeys';
import { FontIcon } from '../FontIcon';
import { keyHint } from './keyHint';

export interface EntryContentProps {
  label: ReactNode;
  icon?: string;
  trigger?: ActionName;
  /** Shown at the right instead of key caps (a submenu's arrow). */
  end?: ReactNode;
}

export function EntryContent({ label, icon, trigger, end }: EntryContentProps) {
  const isMac = isMacPlatform();
  const keys = keyHint(trigger, isMac);
  return (
    <>
      <span className="kit-menu-entry__icon">{icon && <FontIcon name={icon} fixedWidth />}</span>
      <span className="kit-menu-entry__label">{label}</span>
      {end ?? (keys && <ShortcutKeys shortcut={keys} isMac={isMac} />)}
    </>
  );
}
