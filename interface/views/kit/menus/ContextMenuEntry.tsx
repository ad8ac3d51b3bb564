// Entries of the context menu. Pointing at an entry previews its action; an entry that closes
// first closes the menu and runs on the next turn, so that its command sees the context under
// the menu; the others run at once and the menu closes after the click.

import { Menu } from '@base-ui/react/menu';
import { FontIcon } from '../FontIcon';
import { SUBMENU_OFFSET_PX, nextTurn } from '../timings';
import { EntryContent } from './EntryContent';
import type { MenuEntryModel, MenuItemModel, MenuSubmenuModel } from './menuModel';
import '../menus.css';

export interface ContextEntryProps {
  /** Closes the whole context menu (and clears its preview). */
  onClose: () => void;
}

export function ContextMenuEntry({ entry, onClose }: ContextEntryProps & { entry: MenuItemModel }) {
  return (
    <Menu.Item
      className={['kit-context-entry', entry.danger && 'kit-menu-entry--danger'].filter(Boolean).join(' ')}
      label={entry.label}
      closeOnClick={!entry.closesFirst}
      onPointerEnter={entry.onPointerEnter}
      onPointerLeave={entry.onPointerLeave}
      onClick={() => {
        if (entry.closesFirst) {
          onClose();
          nextTurn(entry.onSelect);
        } else {
          entry.onSelect();
        }
      }}
    >
      <EntryContent label={entry.label} icon={entry.icon} trigger={entry.trigger} />
    </Menu.Item>
  );
}

/** Beside its entry a submenu overlaps by 4 px; above or below it keeps 4 px away. */
const submenuOffset = ({ side }: { side: string }) =>
  side === 'top' || side === 'bottom' ? SUBMENU_OFFSET_PX : -SUBMENU_OFFSET_PX;

export function ContextSubmenu({ entry, onClose }: ContextEntryProps & { entry: MenuSubmenuModel }) {
  return (
    <Menu.SubmenuRoot closeParentOnEsc>
      <Menu.SubmenuTrigger
        className="kit-context-entry"
        label={entry.label}
        onPointerEnter={entry.onPointerEnter}
        onPointerLeave={entry.onPointerLeave}
      >
        <EntryContent
          label={entry.label}
          icon={entry.icon}
          end={<FontIcon name="angle-right" fixedWidth className="kit-context-entry__arrow" />}
        />
      </Menu.SubmenuTrigger>
      <Menu.Portal>
        <Menu.Positioner className="kit-context-positioner" sideOffset={submenuOffset} alignOffset={submenuOffset}>
          <Menu.Popup className="kit-context-menu popup">
            <ContextEntries entries={entry.entries} onClose={onClose} />
          </Menu.Popup>
        </Menu.Positioner>
      </Menu.Portal>
    </Menu.SubmenuRoot>
  );
}

export function ContextMenuSeparator() {
  return <Menu.Separator className="kit-context-separator" />;
}

export function ContextEntries({ entries, onClose }: ContextEntryProps & { entries: readonly MenuEntryModel[] }) {
  return (
    <>
      {entries.map((entry, index) => {
        switch (entry.kind) {
          case 'item':
            return <ContextMenuEntry key={index} entry={entry} onClose={onClose} />;
          case 'submenu':
            return <ContextSubmenu key={index} entry={entry} onClose={onClose} />;
          case 'separator':
            return <ContextMenuSeparator key={index} />;
        }
      })}
    </>
  );
}
