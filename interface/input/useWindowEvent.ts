// Subscribes a handler to an event of the window (or another target) while the view exists.

import { useEffect, useLayoutEffect, useRef } from 'react';
import { NO_EVENT_LISTENER_SUPPORT } from './texts';

export function useWindowEvent<K extends keyof WindowEventMap>(
  eventName: K,
  handler: (event: WindowEventMap[K]) => void,
  target?: unknown,
): void;
export function useWindowEvent(eventName: string, handler: (event: Event) => void, target?: unknown): void;
export function useWindowEvent(eventName: string, handler: (event: Event) => void, target: unknown = window): void {
  const node = target as Partial<EventTarget> | null;
  if (!node || typeof node.addEventListener !== 'function' || typeof node.removeEventListener !== 'function') {
    throw new Error(NO_EVENT_LISTENER_SUPPORT);
  }
  const latest = useRef(handler);
  useLayoutEffect(() => {
    latest.current = handler;
  });

  useEffect(() => {
    const forward = (event: Event) => latest.current(event);
    const subscribed = node as EventTarget;
    subscribed.addEventListener(eventName, forward);
    return () => subscribed.removeEventListener(eventName, forward);
  }, [eventName, node]);
}
