// Icon-only button that opens a header menu. Space, ArrowUp and ArrowDown pressed on it stop
// there, so they never reach the outline's shortcuts.

import { Menu } from '@base-ui/react/menu';
import type { KeyboardEvent } from 'react';
import { FontIcon } from '../FontIcon';
import '../menus.css';

const STOPPED_KEYS = new Set([' ', 'ArrowUp', 'ArrowDown']);

export interface MenuButtonProps {
  icon: string;
  label?: string;
}

export function MenuButton({ icon, label }: MenuButtonProps) {
  return (
    <Menu.Trigger
      className="kit-menu-button"
      aria-label={label}
      onKeyDown={(event: KeyboardEvent) => {
        if (!STOPPED_KEYS.has(event.key)) return;
        event.preventDefault();
        event.stopPropagation();
      }}
    >
      <FontIcon name={icon} fixedWidth className="kit-menu-button__icon" />
    </Menu.Trigger>
  );
}
