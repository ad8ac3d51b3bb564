// The popup of a header menu, 8 px from its button, with an arrow pointing at it.

import { Menu } from '@base-ui/react/menu';
import type { ReactNode } from 'react';
import { POPUP_GAP_PX } from '../timings';
import { PopupArrow } from './PopupArrow';
import '../menus.css';

export interface MenuPanelProps {
  align?: 'start' | 'center' | 'end';
  children?: ReactNode;
}

export function MenuPanel({ align = 'start', children }: MenuPanelProps) {
  return (
    <Menu.Portal>
      <Menu.Positioner className="kit-menu-positioner" sideOffset={POPUP_GAP_PX} align={align}>
        <Menu.Popup className="kit-menu-panel popup">
          <Menu.Arrow className="kit-popup-arrow">
            <PopupArrow />
          </Menu.Arrow>
          {children}
        </Menu.Popup>
      </Menu.Positioner>
    </Menu.Portal>
  );
}
