// Reports the size of the shell's box (the whole window) to the interface state.
import { runInAction } from 'mobx';
import { useLayoutEffect, type RefObject } from 'react';
import type { RootStore } from '../core/root-store';

/**
 * The box is measured as it mounts, before its first paint, and then observed: the columns drawn
 * first are laid out for the window rather than for a size of 0 that the observer's first report
 * would correct a frame later. The box has no border or padding, so its client rectangle is the
 * content rectangle that the observer reports.
 */
export function useContainerSize(store: RootStore, box: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = box.current;
    if (element === null) return;
    const report = (width: number, height: number) => runInAction(() => store.ui.setContainerSize(width, height));
    const { width, height } = element.getBoundingClientRect();
    report(width, height);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry === undefined) return;
      report(entry.contentRect.width, entry.contentRect.height);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [store, box]);
}
