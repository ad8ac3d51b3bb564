// The columns of the open document side by side in a strip that slides to keep
// the selection in view, the columns scrolled to keep its row in sight, with the
// connectors above them and the floating bar.
import { observer } from 'mobx-react-lite';
import { useRef } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { RingTooltip } from '../row/ProgressRing';
import { ColumnView } from './ColumnView';
import { ConnectorOverlay } from './ConnectorOverlay';
import { FloatingActionMenu } from './FloatingActionMenu';
import { stripShift } from './layout';
import { useSelectionInView } from './selectionInView';
import './columns.css';

export const ColumnsView = observer(function ColumnsView() {
  const store = useRootStore();
  const { ui, columns, configuration } = store;
  const view = useRef<HTMLDivElement>(null);
  useSelectionInView(store, view);
  const all = columns.allColumns;
  const width = ui.actualColumnWidth;
  return (
    <div ref={view} className="columns-view">
      <div className="column-frame">
        <div id="context-menu-container" />
        <div
          className={ui.disableTransitions ? 'column-strip' : 'column-strip column-strip--animated'}
          style={{ transform: `translateX(${stripShift(ui.columnOffset, width)}px)` }}
        >
          {all.map((column, index) => (
            <ColumnView key={column.columnId} column={column} index={index} isLast={index === all.length - 1} width={width} />
          ))}
          <ConnectorOverlay enabled layoutVersion={ui.columnOffset} width={all.length * width} />
        </div>
      </div>
      <RingTooltip />
      {!configuration.get('hideFloatingActionMenu') && <FloatingActionMenu />}
    </div>
  );
});
