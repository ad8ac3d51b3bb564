import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HotkeysProvider, useHotkeysContext, type HotkeysContextValue } from './HotkeysProvider';
import { HotkeyRegistry } from './registry';

let registry: HotkeysContextValue;
function Capture() {
  registry = useHotkeysContext();
  return null;
}

interface KeyInit {
  key: string;
  code?: string;
  shiftKey?: boolean;
  ctrlKey?: boolean;
  repeat?: boolean;
}

function keydown(target: EventTarget, init: KeyInit, type = 'keydown'): KeyboardEvent {
  const event = new KeyboardEvent(type, { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

function element(html: string): HTMLElement {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  const node = holder.firstElementChild as HTMLElement;
  document.body.append(node);
  return node;
}

beforeEach(() => {
  render(
    <HotkeysProvider>
      <Capture />
    </HotkeysProvider>,
  );
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('HotkeysProvider dispatch', () => {
  it('runs every matching registration: strings in first-registration order, each list in order', () => {
    const log: string[] = [];
    registry.registerHotkey('enter', () => log.push('enter 1'));
    registry.registerHotkey(['shift+enter', 'Enter'], () => log.push('list'));
    registry.registerHotkey('enter', () => log.push('enter 2'));
    registry.registerHotkey('esc', () => log.push('esc'));
    keydown(document.body, { key: 'Enter' });
    expect(log).toEqual(['enter 1', 'enter 2', 'list']);
  });

  it.each([
    // target, options, runs, default cancelled
    ['<div tabindex="0"></div>', { preventDefault: true }, true, true],
    ['<div tabindex="0"></div>', {}, true, false],
    ['<input>', { preventDefault: true }, false, false],
    ['<textarea></textarea>', { preventDefault: true }, false, false],
    ['<div contenteditable="true"></div>', { preventDefault: true }, false, false],
    ['<input>', { preventDefault: true, enableOnContentEditable: true }, true, true],
    ['<div contenteditable="true"></div>', { enableOnContentEditable: true }, true, false],
  ])('from %s with %j: runs %s, cancels %s', (html, options, runs, cancelled) => {
    const callback = vi.fn();
    registry.registerHotkey('ctrl+z', callback, options);
    const event = keydown(element(html), { key: 'z', ctrlKey: true });
    expect(callback).toHaveBeenCalledTimes(runs ? 1 : 0);
    expect(event.defaultPrevented).toBe(cancelled);
  });

  it('cancels nothing for a press that matches no registration', () => {
    registry.registerHotkey('ctrl+z', vi.fn(), { preventDefault: true });
    expect(keydown(document.body, { key: 'y', ctrlKey: true }).defaultPrevented).toBe(false);
  });

  it('dispatches auto-repeated presses and ignores releases', () => {
    const callback = vi.fn();
    registry.registerHotkey('arrowdown', callback);
    keydown(document.body, { key: 'ArrowDown' });
    keydown(document.body, { key: 'ArrowDown', repeat: true });
    keydown(document.body, { key: 'ArrowDown', repeat: true });
    keydown(document.body, { key: 'ArrowDown' }, 'keyup');
    expect(callback).toHaveBeenCalledTimes(3);
  });

  it("fires shift+tab for WebKitGTK's Unidentified Shift+Tab", () => {
    const callback = vi.fn();
    registry.registerHotkey('shift+tab', callback);
    keydown(document.body, { key: 'Unidentified', code: 'Tab', shiftKey: true });
    expect(callback).toHaveBeenCalledTimes(1);
  });

  it('does not see a press that a view stopped on its own element', () => {
    const callback = vi.fn();
    registry.registerHotkey('enter', callback);
    const list = element('<div tabindex="0"></div>');
    list.addEventListener('keydown', (event) => event.stopPropagation());
    keydown(list, { key: 'Enter' });
    expect(callback).not.toHaveBeenCalled();
  });

  it('keeps running the other registrations when one throws, and reports the error', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const after = vi.fn();
    registry.registerHotkey('enter', () => {
      throw new Error('No operations to commit, trigger: EnterEditWithKeyboard');
    });
    registry.registerHotkey('enter', after);
    keydown(document.body, { key: 'Enter' });
    expect(after).toHaveBeenCalledTimes(1);
    expect(error).toHaveBeenCalledWith(new Error('No operations to commit, trigger: EnterEditWithKeyboard'));
  });

  it('stops listening when the provider goes away', () => {
    const callback = vi.fn();
    registry.registerHotkey('enter', callback);
    cleanup();
    keydown(document.body, { key: 'Enter' });
    expect(callback).not.toHaveBeenCalled();
  });
});

describe('HotkeyRegistry', () => {
  it('removes a string whose list empties; registering it again puts it last', () => {
    const reg = new HotkeyRegistry();
    const removeA = reg.register('a', () => {});
    const removeB = reg.register(['b', 'c'], () => {});
    reg.register('b', () => {});
    removeA();
    removeA();
    expect(reg.hotkeys()).toEqual(['b', 'c']);
    removeB();
    expect(reg.hotkeys()).toEqual(['b']);
    reg.register('a', () => {});
    expect(reg.hotkeys()).toEqual(['b', 'a']);
  });

  it('dispatches over a snapshot: changes made by callbacks apply from the next press', () => {
    const reg = new HotkeyRegistry();
    const log: string[] = [];
    let removeSecond = () => {};
    reg.register('enter', () => {
      log.push('first');
      removeSecond();
      reg.register('enter', () => log.push('added'));
    });
    removeSecond = reg.register('enter', () => log.push('second'));
    const press = () => reg.dispatch(new KeyboardEvent('keydown', { key: 'Enter' }));
    press();
    expect(log).toEqual(['first', 'second']);
    log.length = 0;
    press();
    expect(log).toEqual(['first', 'added']);
  });
});

describe('useHotkeysContext', () => {
  it('fails outside a HotkeysProvider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Capture />)).toThrow('useHotkeysContext must be used within a HotkeysProvider');
  });
});
