// The context menu's frame: a non-modal menu whose top-left corner sits 7 px above the pointer,
// kept inside the window. The owner keeps the open flag: a close asked for because a sibling
// submenu opens is refused, any other close request calls `onClose`.

import { Menu } from '@base-ui/react/menu';
import { useMemo, type ReactNode } from 'react';
import { CONTEXT_MENU_RAISE_PX } from '../timings';
import { ContextEntries } from './ContextMenuEntry';
import type { MenuEntryModel } from './menuModel';
import '../menus.css';

export interface ContextMenuFrameProps {
  open: boolean;
  /** Pointer position in window coordinates. */
  x: number;
  y: number;
  /** Clears the preview and closes the menu. */
  onClose: () => void;
  entries?: readonly MenuEntryModel[];
  children?: ReactNode;
}

/** A zero-sized anchor at a point of the window. */
export function pointAnchor(x: number, y: number) {
  const rect = { x, y, left: x, top: y, right: x, bottom: y, width: 0, height: 0 };
  return { getBoundingClientRect: () => ({ ...rect, toJSON: () => rect }) };
}

export function ContextMenuFrame({ open, x, y, onClose, entries = [], children }: ContextMenuFrameProps) {
  const anchor = useMemo(() => pointAnchor(x, y - CONTEXT_MENU_RAISE_PX), [x, y]);
  return (
    <Menu.Root
      open={open}
      modal={false}
      onOpenChange={(next, details) => {
        if (next) return;
        if (details.reason === 'sibling-open') {
          details.cancel();
          return;
        }
        onClose();
      }}
      onOpenChangeComplete={(isOpen) => {
        if (isOpen) window.focus();
      }}
    >
      <Menu.Portal>
        <Menu.Positioner className="kit-context-positioner" anchor={anchor} side="bottom" align="start">
          <Menu.Popup className="kit-context-menu kit-context-menu--root popup">
            {children ?? <ContextEntries entries={entries} onClose={onClose} />}
          </Menu.Popup>
        </Menu.Positioner>
      </Menu.Portal>
    </Menu.Root>
  );
}
