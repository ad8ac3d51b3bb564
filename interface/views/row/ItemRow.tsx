// One item of a column: its mark, its text in the inline editor, the markers of
// its display state and, while it is the pressed item of a drag, the clone.
import { observer } from 'mobx-react-lite';
import type { ColumnItem } from '../../core/columns';
import type { RowState } from '../../core/row-state';
import type { DrawnRows } from '../columns/farRows';
import { useRootStore } from '../../core/root-store-context';
import { runViewCommand } from '../commands';
import { ItemEditor } from '../editor/ItemEditor';
import { FontIcon } from '../kit/FontIcon';
import { DragClone } from './DragClone';
import { ItemCheckbox } from './ItemCheckbox';
import { ProgressRing } from './ProgressRing';
import './row.css';

const LIGHT_MARK_STATES = new Set(['selected', 'path', 'can-editing-and-path']);
const MARK_WHITE = '#ffffff';
const MARK_GREY = 'rgb(160, 161, 167)';

export interface ItemRowProps {
  columnItem: ColumnItem;
  /** The column's rows that draw their content; every row does without. */
  drawnRows?: DrawnRows;
}

export const ItemRow = observer(function ItemRow({ columnItem, drawnRows }: ItemRowProps) {
  const { item } = columnItem;
  const state = columnItem.state;
  // The box stays one element whether its content is drawn or not: the far rows' margins are set on it.
  return (
    <div className="item-container" data-state={state} data-id={item.id}>
      {(drawnRows === undefined || drawnRows.drawn(item.id, state)) && <RowContent columnItem={columnItem} state={state} />}
    </div>
  );
});

const RowContent = observer(function RowContent({ columnItem, state }: { columnItem: ColumnItem; state: RowState }) {
  const store = useRootStore();
  const { item } = columnItem;
  const hasChildren = columnItem.hasChildren;
  const ui = store.ui;
  const isDraggingParent = ui.draggingParents.includes(item.id);
  const progression = hasChildren ? item.progression : 0;
  const finished = item.finished;
  const done = hasChildren ? progression === 1 : finished;
  const mark = LIGHT_MARK_STATES.has(state) ? MARK_WHITE : MARK_GREY;
  const dragging = ui.dragging;
  const showsClone = dragging !== null && dragging.status === 'drag' && dragging.itemId === item.id;

  return (
    <>
      <div className="item" data-id={item.id}>
        <span className="marker marker-before" />
        <span className="marker marker-after" />
        <FontIcon name="angle-right" className="drop-in-arrow drop-in-arrow--left" />
        <FontIcon name="angle-left" className="drop-in-arrow drop-in-arrow--right" />
        <span className={isDraggingParent ? 'item-mark item-mark--faded' : 'item-mark'}>
          {hasChildren ? (
            <ProgressRing progress={progression} size={18} strokeWidth={1.5} outerColor={mark} progressColor={mark} />
          ) : (
            <ItemCheckbox
              checked={finished}
              size={18}
              strokeWidth={1.3}
              checkedColor={mark}
              uncheckedColor={mark}
              onChange={() =>
                runViewCommand(store, 'ChangeFinishedCommand', { itemId: item.id, value: !finished }, 'ChangeFinishedWithMouse')
              }
            />
          )}
        </span>
        <div className={['item-text', done && 'item-text--done', isDraggingParent && 'item-text--blocked'].filter(Boolean).join(' ')}>
          <ItemEditor itemId={item.id} text={item.text} />
        </div>
      </div>
      {showsClone && <DragClone />}
    </>
  );
});
