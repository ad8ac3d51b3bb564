// One column: its header, the menu previews over it, and the list of its rows
// ending with the create button or, while editing, the key hints.
import { observer } from 'mobx-react-lite';
import { useMemo } from 'react';
import type { Column, ColumnItem } from '../../core/columns';
import type { UiState } from '../../core/ui-state';
import { useRootStore } from '../../core/root-store-context';
import { runViewCommand } from '../commands';
import { ScrollPane } from '../kit/ScrollPane';
import { ItemRow } from '../row/ItemRow';
import { VIEW_TEXTS } from '../texts';
import { ActionKeys } from './ActionKeys';
import { ColumnHeader } from './ColumnHeader';
import { CreateItemButton } from './CreateItemButton';
import { DrawnRows, FarRows, rowsInUse } from './farRows';
import { firstRows, useRowBudget } from './useRowBudget';

export interface ColumnViewProps {
  column: Column | undefined;
  index: number;
  isLast: boolean;
  width: number;
}

/** Index after the last row the user is on; 0 when none is in this column. */
function rowsUpToUse(rows: readonly ColumnItem[], ui: UiState): number {
  const used = new Set(rowsInUse(ui));
  for (let index = rows.length - 1; index >= 0; index--) if (used.has(rows[index].item.id)) return index + 1;
  return 0;
}

export const ColumnView = observer(function ColumnView(props: ColumnViewProps) {
  const { column } = props;
  if (column === undefined || !column.columnId) return null;
  return <ColumnBody {...props} column={column} />;
});

const ColumnBody = observer(function ColumnBody({ column, index, isLast, width }: ColumnViewProps & { column: Column }) {
  const store = useRootStore();
  const rows = column.columnItems;
  const drawn = useRowBudget(rows.length, () => rowsUpToUse(rows, store.ui));
  // Until the first look at the view, the rows that fill a window draw their content.
  const drawnRows = useMemo(
    () => new DrawnRows(() => column.columnItems.length, column.columnItems.slice(0, firstRows()).map((row) => row.item.id)),
    [column],
  );
  const farRows = useMemo(() => FarRows.ref(store.ui, drawnRows), [store, drawnRows]);
  if (column.disabled) return <div className="column-slot" style={{ width }} />;
  const { ui, configuration } = store;
  const columnId = column.columnId;
  const context = ui.context;
  const isRoot = column.parentItem === undefined;
  const active = context === 'none' ? index === 0 : index === ui.selectedColumnIndex;
  const headersHidden = configuration.get('hideColumnHeaders');
  const createHidden = configuration.get('hideCreateItemButton');
  const overlayTop = headersHidden ? 12 : 52;
  const outlined = ui.contextMenu.columnId === columnId && ui.contextHoverType === 'context-column';
  const indicated = ui.contextHoverType === 'context-column-indicator' && ui.contextHoverTargetItemId === columnId;
  const createChild = () => runViewCommand(store, 'CreateChildCommand', { parentId: columnId }, 'CreateItemWithColumnMenu');
  const classes = ['column', isRoot && 'column--root', !isLast && 'column--bordered'].filter(Boolean).join(' ');

  return (
    <div className={classes} data-id={columnId} style={{ width }}>
      {!headersHidden && <ColumnHeader column={column} active={active} />}
      {outlined && <div className="column-outline" style={{ top: overlayTop }} />}
      {indicated && (
        <div className="column-indicator" style={{ top: overlayTop }}>
          <span className="column-indicator__line" />
        </div>
      )}
      <div className="column-content" data-id={columnId}>
        {rows.length > 0 ? (
          <ScrollPane className="column-scroll">
            <div className="column-rows" ref={farRows}>
              {(drawn < rows.length ? rows.slice(0, drawn) : rows).map((columnItem) => (
                <ItemRow key={`${columnItem.item.id}:${columnItem.item.position}`} columnItem={columnItem} drawnRows={drawnRows} />
              ))}
            </div>
            {!createHidden && (
              <div className="column-end">
                {context === 'edition' ? (
                  active && (
                    <>
                      <p className="column-hint">
                        <ActionKeys action="CreateItemFromEditWithKeyboard" /> {VIEW_TEXTS.toCreateNewItem}
                      </p>
                      <p className="column-hint">
                        <ActionKeys action="ExitEditWithKeyboard" /> {VIEW_TEXTS.toExitEditMode}
                      </p>
                    </>
                  )
                ) : (
                  <CreateItemButton label={VIEW_TEXTS.createNewItem} icon="plus" onClick={createChild} />
                )}
              </div>
            )}
          </ScrollPane>
        ) : (
          (isRoot || context === 'selection') &&
          !indicated &&
          !createHidden && (
            <div className="column-empty">
              <CreateItemButton label={VIEW_TEXTS.createNewItem} icon="plus" onClick={createChild} showShortcut />
            </div>
          )
        )}
      </div>
    </div>
  );
});
