// The scrolling list of tree rows shared by the picker, the trash menu and the
// search dialog. Rows have one fixed height, so only those near the visible
// area are drawn; a keyboard move scrolls the highlighted row into view.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { ScrollPane } from '../../views/kit/ScrollPane';
import { TREE_INITIAL_ROWS, TREE_OVERSCAN_ROWS, TREE_ROW_HEIGHT_PX as ROW } from '../timings';
import { TREE_TEXT } from './texts';
import type { TreeNode } from './tree-node';
import './tree.css';

export interface TreeListProps {
  rows: readonly TreeNode[];
  highlightIndex: number;
  /** Changed by a keyboard move: the highlighted row is then scrolled into view. */
  scrollRequest: number;
  renderRow: (node: TreeNode, index: number) => ReactNode;
  /** Shown, centred, when there are no rows. */
  emptyText?: string;
}

export function TreeList({ rows, highlightIndex, scrollRequest, renderRow, emptyText = TREE_TEXT.noItems }: TreeListProps) {
  const viewport = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(0);

  useLayoutEffect(() => {
    const element = viewport.current;
    if (element === null) return;
    const measure = () => {
      setScrollTop(element.scrollTop);
      setHeight(element.clientHeight);
    };
    measure();
    element.addEventListener('scroll', measure, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : undefined;
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', measure);
      observer?.disconnect();
    };
  }, [rows.length === 0]);

  useEffect(() => {
    const element = viewport.current;
    if (scrollRequest === 0 || element === null) return;
    const top = highlightIndex * ROW;
    const bottom = top + ROW;
    if (top < element.scrollTop) element.scrollTo({ top, behavior: 'smooth' });
    else if (bottom > element.scrollTop + element.clientHeight) element.scrollTo({ top: bottom - element.clientHeight, behavior: 'smooth' });
    // Only a keyboard move asks for this; pointing at a row never scrolls.
  }, [scrollRequest]);

  if (rows.length === 0) return <div className="tree-list__empty">{emptyText}</div>;

  const visible = height > 0 ? Math.ceil(height / ROW) : TREE_INITIAL_ROWS;
  const first = Math.max(0, Math.floor(scrollTop / ROW) - TREE_OVERSCAN_ROWS);
  const last = Math.min(rows.length, Math.floor(scrollTop / ROW) + visible + TREE_OVERSCAN_ROWS);
  const drawn: ReactNode[] = [];
  for (let index = first; index < last; index++) {
    drawn.push(
      <div key={`${index}:${rows[index].id}`} className="tree-list__slot" style={{ top: index * ROW }}>
        {renderRow(rows[index], index)}
      </div>,
    );
  }
  return (
    <ScrollPane className="tree-list" viewportRef={viewport}>
      <div className="tree-list__rows" role="listbox" style={{ height: rows.length * ROW }}>
        {drawn}
      </div>
    </ScrollPane>
  );
}
