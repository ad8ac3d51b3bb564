// Code the page loads after its first commit, once: the start draws without it.
import { useLayoutEffect, useState, type ComponentType } from 'react';

/** A loader that asks for its module once and answers every later call with the same promise. */
export function once<T>(load: () => Promise<T>): () => Promise<T> {
  let loading: Promise<T> | undefined;
  return () => (loading ??= load());
}

function useLoaded(load: () => Promise<ComponentType>, ask: (start: () => void) => () => void, ready: boolean): ComponentType | null {
  const [component, setComponent] = useState<ComponentType | null>(null);
  useLayoutEffect(() => {
    if (!ready) return;
    return ask(() => {
      load().then(
        (loaded) => setComponent(() => loaded),
        (error: unknown) => console.error(error),
      );
    });
  }, [load, ask, ready]);
  return component;
}

const atCommit = (start: () => void) => (start(), () => {});

/** After the next frame is drawn (and the tasks queued before it have run). */
const afterPaint = (start: () => void) => {
  let timer = 0;
  const frame = requestAnimationFrame(() => (timer = window.setTimeout(start, 0)));
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
};

/** The component `load` answers, asked for as this one first commits; null until it has loaded. */
export function useLoadedAtCommit(load: () => Promise<ComponentType>): ComponentType | null {
  return useLoaded(load, atCommit, true);
}

/** Runs `start` once `ready` holds and the screen it leads to is drawn. */
export function useAfterPaint(start: () => void, ready: boolean): void {
  useLayoutEffect(() => (ready ? afterPaint(start) : undefined), [start, ready]);
}

/**
 * The component `load` answers, asked for once `ready` holds and the screen it leads to is
 * drawn; null until it has loaded.
 */
export function useLoadedAfterPaint(load: () => Promise<ComponentType>, ready: boolean): ComponentType | null {
  return useLoaded(load, afterPaint, ready);
}
