// One entry of a header menu; a click runs its handler and closes the menu.

import { Menu } from '@base-ui/react/menu';
import type { MenuItemModel } from './menuModel';
import { EntryContent } from './EntryContent';
import '../menus.css';

export function MenuEntry({ entry }: { entry: MenuItemModel }) {
  return (
    <Menu.Item
      className={['kit-menu-entry', entry.danger && 'kit-menu-entry--danger'].filter(Boolean).join(' ')}
      label={entry.label}
      disabled={entry.disabled}
      onClick={() => entry.onSelect()}
    >
      <EntryContent label={entry.label} icon={entry.icon} trigger={entry.trigger} />
    </Menu.Item>
  );
}

export function MenuSeparator() {
  return <Menu.Separator className="kit-menu-separator" />;
}
