// The copy of the pressed row that follows the pointer during a drag, with the
// number of dragged items and, when duplicating, the copy icon.
import { observer } from 'mobx-react-lite';
import { createPortal } from 'react-dom';
import { useRootStore } from '../../core/root-store-context';
import { shownText } from '../../core/shown-text';
import { FontIcon } from '../kit/FontIcon';
import { ItemCheckbox } from './ItemCheckbox';

export const DragClone = observer(function DragClone() {
  const { ui, pool } = useRootStore();
  const record = ui.dragging;
  if (record === null) return null;
  const item = pool.getItemById(record.itemId);
  const { clientX, clientY } = ui.mousePosition;
  const count = ui.selection.length;
  // Outside the strip, whose transform would carry a fixed box along.
  return createPortal(
    <div
      className="drag-clone"
      style={{
        left: clientX - record.cloneOffsetX,
        top: clientY - record.cloneOffsetY,
        width: record.cloneWidth,
        height: record.cloneHeight,
      }}
    >
      <div className="drag-clone__box">
        <ItemCheckbox checked={item?.finished ?? false} size={15} strokeWidth={1} />
        <span className="drag-clone__text">{shownText(item?.text ?? '')}</span>
      </div>
      {count > 1 && <span className="drag-clone__badge">{count}</span>}
      {record.isCopy && (
        <span className="drag-clone__copy">
          <FontIcon name="copy" />
        </span>
      )}
    </div>,
    document.body,
  );
});
