// The columns view's context menu: the item menu on a row, the column menu on
// the empty part of a list.
import { runInAction } from 'mobx';
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { ContextMenuFrame } from '../kit/menus/ContextMenuFrame';
import { columnMenu, itemMenu, menuEntries } from './entries';

export const ContextMenu = observer(function ContextMenu() {
  const store = useRootStore();
  const { isOpen, columnId, itemId, x, y } = store.ui.contextMenu;
  if (!isOpen || columnId === null) return null;
  const rows = itemId !== null ? itemMenu(itemId, columnId) : columnMenu(columnId);
  const close = () =>
    runInAction(() => {
      store.ui.updateContextHover(null, null);
      store.ui.closeContextMenu();
    });
  return <ContextMenuFrame open x={x} y={y} onClose={close} entries={menuEntries(store, rows)} />;
});
