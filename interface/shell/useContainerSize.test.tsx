import { cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../core/root-store';
import { storeWith } from '../core/testing/fixtures';
import { useContainerSize } from './useContainerSize';

vi.mock('../core/host', () => import('../core/testing/fake-host'));

/** The observers made, each with its callback and whether it still observes. */
const observers: { report: (width: number, height: number) => void; observing: boolean }[] = [];

class FakeResizeObserver {
  private readonly entry: { report: (width: number, height: number) => void; observing: boolean };
  constructor(callback: ResizeObserverCallback) {
    this.entry = {
      report: (width, height) => callback([{ contentRect: { width, height } } as ResizeObserverEntry], this as unknown as ResizeObserver),
      observing: false,
    };
    observers.push(this.entry);
  }
  observe() {
    this.entry.observing = true;
  }
  disconnect() {
    this.entry.observing = false;
  }
}

function Shell({ store }: { store: RootStore }) {
  const box = useRef<HTMLDivElement>(null);
  useContainerSize(store, box);
  return <div ref={box} />;
}

beforeEach(() => {
  observers.length = 0;
  vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 1280, height: 781 } as DOMRect);
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('useContainerSize', () => {
  it('measures the box as it mounts, follows each report, and stops observing when unmounted', () => {
    const store = storeWith();
    const view = render(<Shell store={store} />);
    // Before any report: the first columns are laid out for the window, not for a width of 0.
    expect(store.ui.containerSize).toEqual({ width: 1280, height: 781 });
    expect(store.ui.maxDisplayedColumns).toBe(3);
    expect(observers.map((o) => o.observing)).toEqual([true]);

    observers[0].report(700, 500);
    expect(store.ui.containerSize).toEqual({ width: 700, height: 500 });
    expect(store.ui.maxDisplayedColumns).toBe(2);

    view.unmount();
    expect(observers[0].observing).toBe(false);
  });
});
