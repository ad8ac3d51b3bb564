// A header menu built from a menu model: its button and its panel of entries.

import { Menu } from '@base-ui/react/menu';
import { MenuButton } from './MenuButton';
import { MenuEntry, MenuSeparator } from './MenuEntry';
import type { MenuItemModel, MenuSeparatorModel } from './menuModel';
import { MenuPanel } from './MenuPanel';

export interface HeaderMenuProps {
  icon: string;
  label?: string;
  entries: readonly (MenuItemModel | MenuSeparatorModel)[];
  align?: 'start' | 'center' | 'end';
  onOpenChange?: (open: boolean) => void;
}

export function HeaderMenu({ icon, label, entries, align, onOpenChange }: HeaderMenuProps) {
  return (
    <Menu.Root onOpenChange={(open) => onOpenChange?.(open)}>
      <MenuButton icon={icon} label={label} />
      <MenuPanel align={align}>
        {entries.map((entry, index) =>
          entry.kind === 'item' ? <MenuEntry key={index} entry={entry} /> : <MenuSeparator key={index} />,
        )}
      </MenuPanel>
    </Menu.Root>
  );
}
