// Reports the size of the shell's box (the whole window) to the interface state.
import { runInAction } from 'mobx';
import { useEffect, type RefObject } from 'react';
import type { RootStore } from '../core/root-store';

export function useContainerSize(store: RootStore, box: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const element = box.current;
    if (element === null || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry === undefined) return;
      const { width, height } = entry.contentRect;
      runInAction(() => store.ui.setContainerSize(width, height));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [store, box]);
}
