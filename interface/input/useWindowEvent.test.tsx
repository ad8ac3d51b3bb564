import { cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useWindowEvent } from './useWindowEvent';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('useWindowEvent', () => {
  it('calls the latest handler through one listener, and unsubscribes with the view', () => {
    const add = vi.spyOn(window, 'addEventListener');
    const first = vi.fn();
    const second = vi.fn();
    const { rerender, unmount } = renderHook(({ handler }) => useWindowEvent('mouseup', handler), {
      initialProps: { handler: first },
    });
    rerender({ handler: second });
    window.dispatchEvent(new MouseEvent('mouseup'));
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    expect(add.mock.calls.filter(([name]) => name === 'mouseup')).toHaveLength(1);
    unmount();
    window.dispatchEvent(new MouseEvent('mouseup'));
    expect(second).toHaveBeenCalledTimes(1);
  });

  it('moves the listener when the event name or the target changes', () => {
    const handler = vi.fn();
    const node = document.createElement('div');
    const { rerender } = renderHook(
      ({ name, target }: { name: string; target?: EventTarget }) => useWindowEvent(name, handler, target),
      { initialProps: { name: 'mousedown' } as { name: string; target?: EventTarget } },
    );
    rerender({ name: 'contextmenu' });
    window.dispatchEvent(new MouseEvent('mousedown'));
    window.dispatchEvent(new MouseEvent('contextmenu'));
    expect(handler).toHaveBeenCalledTimes(1);
    rerender({ name: 'contextmenu', target: node });
    window.dispatchEvent(new MouseEvent('contextmenu'));
    node.dispatchEvent(new MouseEvent('contextmenu'));
    expect(handler).toHaveBeenCalledTimes(2);
  });

  it('fails for a target that cannot take event listeners', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const target of [null, {}, 42]) {
      expect(() => renderHook(() => useWindowEvent('mousemove', () => {}, target))).toThrow(
        'Element does not support addEventListener',
      );
    }
  });
});
