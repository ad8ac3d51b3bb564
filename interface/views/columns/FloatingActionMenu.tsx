// The bar under the column of the selection: edit or stop editing, create below,
// create a child, delete. Pointing at a button previews what it would do.
import { runInAction } from 'mobx';
import { observer } from 'mobx-react-lite';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { nextTurn } from '../../core/timings';
import { runViewCommand } from '../commands';
import { IconButton } from '../kit/IconButton';
import { VIEW_TEXTS } from '../texts';
import { floatingBarCentre } from './layout';

function clearPreview(store: RootStore): void {
  store.ui.updateContextHover(null, null);
}

function previewChild(store: RootStore, target: string): void {
  const last = store.columns.getColumnById(target)?.getLastItem();
  if (last !== undefined) store.ui.updateContextHover('context-indicator-after', last.item.id);
  else store.ui.updateContextHover('context-column-indicator', target);
}

export const FloatingActionMenu = observer(function FloatingActionMenu() {
  const store = useRootStore();
  const ui = store.ui;
  const context = ui.context;
  if (context !== 'selection' && context !== 'edition') return null;
  const editing = context === 'edition';
  const target = (editing ? ui.editingItemId : ui.selection[0]) ?? null;
  const x = floatingBarCentre(ui.selectedColumnIndex, ui.columnOffset, ui.maxDisplayedColumns, ui.actualColumnWidth, ui.containerSize.width);
  const first = ui.selection[0];

  const remove = () => {
    clearPreview(store);
    if (!editing) {
      runViewCommand(store, 'DeleteSelectionCommand', undefined, 'DeleteWithKeyboard');
      return;
    }
    // Ending the edit may remove an empty item and select another: only the items aimed at are deleted.
    const targeted = ui.selection.slice();
    runViewCommand(store, 'ExitEditCommand', undefined, 'ExitEditWithMouse');
    nextTurn(() => {
      const left = targeted.filter((id) => store.pool.getItemById(id) !== undefined);
      if (left.length === 0) return;
      runInAction(() => ui.selectedItem(left));
      runViewCommand(store, 'DeleteSelectionCommand', undefined, 'DeleteWithKeyboard');
    });
  };

  return (
    <div className="floating-menu" data-floating-menu="" style={{ left: x }}>
      {editing ? (
        <IconButton icon="check" label={VIEW_TEXTS.exitEditMode} onClick={() => runViewCommand(store, 'ExitEditCommand', undefined, 'ExitEditWithMouse')} />
      ) : (
        <IconButton
          icon="pen-to-square"
          label={VIEW_TEXTS.edit}
          onClick={() => first !== undefined && runViewCommand(store, 'EnterEditCommand', { trigger: 'ENTER_SELECTED_ITEM', itemId: first }, 'EnterEditWithMouse')}
        />
      )}
      <span className="floating-menu__divider" />
      <IconButton
        icon="diagram-next"
        label={VIEW_TEXTS.createBelow}
        onPointerEnter={() => target !== null && ui.updateContextHover('context-indicator-after', target)}
        onPointerLeave={() => clearPreview(store)}
        onClick={() => {
          clearPreview(store);
          if (target !== null) runViewCommand(store, 'CreateItemCommand', { afterItemId: target }, 'CreateItemWithMenu');
        }}
      />
      <span className="floating-menu__divider" />
      <IconButton
        icon="diagram-subtask"
        label={VIEW_TEXTS.createChild}
        onPointerEnter={() => target !== null && previewChild(store, target)}
        onPointerLeave={() => clearPreview(store)}
        onClick={() => {
          clearPreview(store);
          if (target !== null) runViewCommand(store, 'CreateChildCommand', { parentId: target }, 'CreateChildWithKeyboard');
        }}
      />
      <span className="floating-menu__divider" />
      <IconButton
        icon="trash"
        label={VIEW_TEXTS.delete}
        onPointerEnter={() => ui.updateContextHover('context-delete', null)}
        onPointerLeave={() => clearPreview(store)}
        onClick={remove}
      />
    </div>
  );
});
