// Vertical scroll area that fills its parent, with a thin thumb; scrolling stops at its ends.

import { ScrollArea } from '@base-ui/react/scroll-area';
import type { ReactNode, Ref } from 'react';
import './controls.css';

export interface ScrollPaneProps {
  className?: string;
  viewportRef?: Ref<HTMLDivElement>;
  children?: ReactNode;
}

export function ScrollPane({ className, viewportRef, children }: ScrollPaneProps) {
  return (
    <ScrollArea.Root className={['kit-scroll-pane', className].filter(Boolean).join(' ')}>
      <ScrollArea.Viewport ref={viewportRef} className="kit-scroll-pane__viewport">
        {children}
      </ScrollArea.Viewport>
      <ScrollArea.Scrollbar orientation="vertical" className="kit-scroll-pane__scrollbar">
        <ScrollArea.Thumb className="kit-scroll-pane__thumb" />
      </ScrollArea.Scrollbar>
    </ScrollArea.Root>
  );
}
