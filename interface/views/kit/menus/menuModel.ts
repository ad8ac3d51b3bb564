// The data a menu is built from: entries with a label, an icon, the action-table row whose
// keys are shown as the key hint, and what choosing them does.

import type { ActionName } from '../../../input/actionTable';

export interface MenuItemModel {
  kind: 'item';
  label: string;
  icon?: string;
  /** Trigger row of the entry's command; its keys are shown when it is a keyboard row. */
  trigger?: ActionName;
  danger?: boolean;
  disabled?: boolean;
  /** Close the menu first and run `onSelect` on the next turn of the event loop. */
  closesFirst?: boolean;
  onSelect: () => void;
  /** Context menus: the pointer entered or left the entry (preview of its action). */
  onPointerEnter?: () => void;
  onPointerLeave?: () => void;
}

export interface MenuSubmenuModel {
  kind: 'submenu';
  label: string;
  icon?: string;
  entries: readonly MenuEntryModel[];
  onPointerEnter?: () => void;
  onPointerLeave?: () => void;
}

export interface MenuSeparatorModel {
  kind: 'separator';
}

export type MenuEntryModel = MenuItemModel | MenuSubmenuModel | MenuSeparatorModel;

export const MENU_SEPARATOR: MenuSeparatorModel = Object.freeze({ kind: 'separator' });
