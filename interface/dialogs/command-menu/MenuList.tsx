// The command menu's scrolling list: headers and rows at their places, only
// those near the visible part drawn; a keyboard move scrolls the highlighted
// row into view, and the list starts at the top whenever its length changes.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { ScrollPane } from '../../views/kit/ScrollPane';
import { SectionHeader } from '../../views/kit/Typography';
import { MENU_INITIAL_HEIGHT_PX, MENU_OVERSCAN_PX } from '../timings';
import { slotsBetween, type MenuLayout } from './menu-layout';
import type { MenuResult } from './menu-results';

export interface MenuListProps {
  layout: MenuLayout;
  highlight: number;
  /** Changed by a keyboard move: the highlighted row is then scrolled into view. */
  scrollRequest: number;
  renderRow: (row: MenuResult) => ReactNode;
}

export function MenuList({ layout, highlight, scrollRequest, renderRow }: MenuListProps) {
  const viewport = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(0);
  const count = layout.rowSlots.length;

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
  }, []);

  useLayoutEffect(() => {
    const element = viewport.current;
    if (element === null) return;
    element.scrollTop = 0;
    setScrollTop(0);
  }, [count]);

  useEffect(() => {
    const element = viewport.current;
    const slot = layout.rowSlots[highlight];
    if (scrollRequest === 0 || element === null || slot === undefined) return;
    const bottom = slot.top + slot.height;
    if (slot.top < element.scrollTop) element.scrollTo({ top: slot.top, behavior: 'smooth' });
    else if (bottom > element.scrollTop + element.clientHeight) element.scrollTo({ top: bottom - element.clientHeight, behavior: 'smooth' });
    // Only a keyboard move asks for this.
  }, [scrollRequest]);

  const shown = height > 0 ? height : MENU_INITIAL_HEIGHT_PX;
  const drawn = slotsBetween(layout.slots, scrollTop - MENU_OVERSCAN_PX, scrollTop + shown + MENU_OVERSCAN_PX);
  return (
    <ScrollPane className="command-menu__list" viewportRef={viewport}>
      <div className="command-menu__rows" role="listbox" style={{ height: layout.height }}>
        {drawn.map((slot) => (
          <div key={slot.key} className="command-menu__slot" style={{ top: slot.top, height: slot.height }}>
            {slot.kind === 'header' ? <SectionHeader>{slot.title}</SectionHeader> : renderRow(slot.row)}
          </div>
        ))}
      </div>
    </ScrollPane>
  );
}
