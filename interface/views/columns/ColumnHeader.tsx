// A column's header: the application menu and the document name on the root
// column, the parent's text on the others, and the column menu.
import { observer } from 'mobx-react-lite';
import type { Column } from '../../core/columns';
import { useRootStore } from '../../core/root-store-context';
import { shownText } from '../../core/shown-text';
import { HeaderMenu } from '../kit/menus/HeaderMenu';
import { MENU_FOCUS_DROP_MS } from '../timings';
import { documentName } from './documentName';
import { APP_MENU, columnMenu, menuEntries } from './menus';

/**
 * Once a header menu closes, the focus leaves its button so the shortcuts work again at once;
 * a dialog that one of its entries opened keeps the focus it took.
 */
function dropFocusLater(open: boolean): void {
  if (open) return;
  setTimeout(() => {
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && focused.closest('.column-header') !== null) focused.blur();
  }, MENU_FOCUS_DROP_MS);
}

export const ColumnHeader = observer(function ColumnHeader({ column, active }: { column: Column; active: boolean }) {
  const store = useRootStore();
  const parent = column.parentItem;
  const hidePrint = store.configuration.get('hidePrintButtons');
  const titleClass = active ? (store.ui.context === 'edition' ? 'column-title column-title--edit' : 'column-title column-title--active') : 'column-title';
  const isRoot = column.columnId === 'root';
  return (
    <div className="column-header">
      {isRoot && <HeaderMenu icon="bars" entries={menuEntries(store, APP_MENU)} onOpenChange={dropFocusLater} />}
      <span className={isRoot ? titleClass : `${titleClass} column-title--child`}>
        {isRoot ? documentName(store.file.currentFile) : ` ${shownText(parent?.text ?? '')}`}
      </span>
      {!hidePrint && <HeaderMenu icon="ellipsis" entries={menuEntries(store, columnMenu(column.columnId))} onOpenChange={dropFocusLater} />}
    </div>
  );
});
