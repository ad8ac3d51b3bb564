import { cleanup, render } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ActionTable } from './actionTable';
import type { InterfaceContext } from './contexts';
import { parseHotkey } from './hotkey';
import { HotkeysProvider } from './HotkeysProvider';
import { KeyboardBindings, type BindingRunner } from './KeyboardBindings';
import { KEYBOARD_BINDINGS } from './keyboardBindings';
import { platformKeys } from './platform';

const host = vi.hoisted(() => ({ platform: 'linux' as string | undefined }));
vi.mock('../core/host', () => ({ hostPlatform: () => host.platform, exposeForTests: () => undefined }));

let context: InterfaceContext;
let run: ReturnType<typeof vi.fn<BindingRunner>>;

function mount() {
  return render(
    <HotkeysProvider>
      <KeyboardBindings run={run} getContext={() => context} />
    </HotkeysProvider>,
  );
}

type Target = 'body' | 'input' | 'editor';
function press(init: KeyboardEventInit, target: Target = 'body'): KeyboardEvent {
  const node =
    target === 'body'
      ? document.body
      : document.body.appendChild(document.createElement(target === 'input' ? 'input' : 'div'));
  if (target === 'editor') node.setAttribute('contenteditable', 'true');
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  node.dispatchEvent(event);
  return event;
}

/** Commands run, as "Command:trigger". */
const ran = () => run.mock.calls.map(([command, , trigger]) => `${command}:${trigger.name}`);

beforeEach(() => {
  host.platform = 'linux';
  run = vi.fn<BindingRunner>();
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

describe('keyboard bindings table', () => {
  it('binds 48 distinct keyboard entries, in registration order', () => {
    expect(KEYBOARD_BINDINGS).toHaveLength(48);
    expect(new Set(KEYBOARD_BINDINGS.map((b) => b.action)).size).toBe(48);
    for (const { action } of KEYBOARD_BINDINGS) expect(ActionTable[action].winKeys).not.toBe('');
    expect(KEYBOARD_BINDINGS.slice(0, 3).map((b) => b.action)).toEqual([
      'SelectAllWithKeyboard',
      'UndoWithKeyboard',
      'RedoWithKeyboard',
    ]);
    expect(KEYBOARD_BINDINGS.slice(19, 22).map((b) => [b.action, b.command, b.params])).toEqual([
      ['EnterEditWithKeyboard', 'EnterEditCommand', { trigger: 'ENTER_SELECTED_ITEM' }],
      ['CreateRootItemAndEnterEditWithKeyboard', 'CreateRootItemCommand', undefined],
      ['EnterEditWithKeyboardAlt', 'EnterEditCommand', { trigger: 'ENTER_SELECTED_ITEM' }],
    ]);
    expect(KEYBOARD_BINDINGS.slice(-3).map((b) => [b.action, b.params])).toEqual([
      ['OpenTemplateDialogWithKeyboard', undefined],
      ['OpenLocalStackWithKeyboard', { mode: 'local' }],
      ['OpenRemoteStackWithKeyboard', { mode: 'remote' }],
    ]);
  });

  it.each([
    [false, 44],
    [true, 43],
  ])('never fires two bindings for one press (macOS %s, %i strings)', (isMac, strings) => {
    const byKeys = new Map<string, InterfaceContext[]>();
    for (const { action } of KEYBOARD_BINDINGS) {
      const { modifiers, key } = parseHotkey(platformKeys(ActionTable[action], isMac));
      const id = [...modifiers, key.toLowerCase()].join('+');
      const seen = byKeys.get(id) ?? [];
      for (const c of ActionTable[action].context) expect(seen).not.toContain(c);
      byKeys.set(id, [...seen, ...ActionTable[action].context]);
    }
    expect(byKeys.size).toBe(strings);
  });
});

describe('KeyboardBindings', () => {
  it.each([
    // context, press, target, commands run, default cancelled
    ['selection', { key: 'Enter' }, 'body', ['EnterEditCommand:EnterEditWithKeyboard'], true],
    ['none', { key: 'Enter' }, 'body', ['CreateRootItemCommand:CreateRootItemAndEnterEditWithKeyboard'], true],
    ['edition', { key: 'Enter' }, 'editor', [], false],
    ['selection', { key: 'Enter', ctrlKey: true }, 'body', ['CreateChildCommand:CreateChildWithKeyboard'], false],
    ['edition', { key: 'Enter', ctrlKey: true }, 'editor', ['CreateChildCommand:CreateChildFromEditWithKeyboard'], false],
    ['edition', { key: 'z', ctrlKey: true }, 'editor', ['UndoCommand:UndoWithKeyboard'], true],
    ['none', { key: 'z', ctrlKey: true }, 'body', ['UndoCommand:UndoWithKeyboard'], true],
    ['selection', { key: 'y', ctrlKey: true }, 'body', ['RedoCommand:RedoWithKeyboard'], true],
    ['edition', { key: 'c', ctrlKey: true }, 'editor', [], false],
    // In a form dialog a key no binding acts on keeps its default action (focus moves,
    // buttons activate, a field undoes its typing); elsewhere the bindings cancel it.
    ['dialog-settings', { key: 'z', ctrlKey: true }, 'input', [], false],
    ['dialog-settings', { key: 'c', ctrlKey: true }, 'input', [], false],
    ['dialog-settings', { key: 'Tab' }, 'body', [], false],
    ['dialog-print', { key: 'Unidentified', code: 'Tab', shiftKey: true }, 'body', [], false],
    ['dialog-stack', { key: 'Enter' }, 'body', [], false],
    ['dialog-confirm', { key: 'p', ctrlKey: true }, 'body', [], false],
    ['dialog-trashmenu', { key: 'Tab' }, 'body', [], true],
    ['dialog-contextmenu', { key: 'Enter' }, 'body', [], true],
    ['local-stack', { key: 'k', ctrlKey: true }, 'body', [], true],
    ['nofile', { key: 'k', ctrlKey: true }, 'body', ['OpenCommandMenuCommand:OpenCommandMenuWithKeyboard'], true],
    ['selection', { key: 'W', ctrlKey: true, shiftKey: true }, 'body', ['CloseCurrentFileCommand:CloseCurrentFileWithKeyboard'], true],
    ['nofile', { key: 'N', ctrlKey: true, shiftKey: true }, 'body', ['OpenTemplateDialogCommand:OpenTemplateDialogWithKeyboard'], true],
    ['edition', { key: 'N', ctrlKey: true, shiftKey: true }, 'editor', [], false],
    ['selection', { key: 'ArrowLeft', ctrlKey: true }, 'body', ['OpenMoveMenu:MoveToItemWithKeyboard'], true],
    ['selection', { key: 'L', ctrlKey: true, shiftKey: true }, 'body', ['OpenStackDialogCommand:OpenLocalStackWithKeyboard'], true],
    ['selection', { key: 'l', ctrlKey: true, altKey: true }, 'body', ['OpenStackDialogCommand:OpenRemoteStackWithKeyboard'], true],
    ['none', { key: 'L', ctrlKey: true, shiftKey: true }, 'body', [], true],
    ['edition', { key: 'ArrowLeft', altKey: true }, 'editor', ['NavigateLeftFromEditCommand:NavigateLeftFromEditWithKeyboard'], true],
    ['selection', { key: 'Tab' }, 'body', ['IndentCommand:IndentSelectionWithKeyboard'], true],
    ['selection', { key: 'Unidentified', code: 'Tab', shiftKey: true }, 'body', ['UnindentCommand:UnindentSelectionWithKeyboard'], true],
    ['edition', { key: 'Unidentified', code: 'Tab', shiftKey: true }, 'editor', ['UnindentCommand:UnindentItemFromEditWithKeyboard'], true],
    ['dialog-commandmenu', { key: 'Tab' }, 'input', [], true],
    ['drag', { key: 'Escape' }, 'body', ['CancelDragCommand:CancelDragWithEsc'], false],
    ['selection', { key: 'Backspace' }, 'body', ['DeleteSelectionCommand:DeleteWithKeyboardAlt'], false],
    ['selection', { key: 'z', metaKey: true }, 'body', [], false],
  ] as const)('in %s, %j on %s runs %j (cancelled: %s)', (ctx, init, target, commands, cancelled) => {
    context = ctx;
    mount();
    const event = press(init, target);
    expect(ran()).toEqual(commands);
    expect(event.defaultPrevented).toBe(cancelled);
  });

  it('hands the command its parameters and the entry as trigger', () => {
    context = 'selection';
    mount();
    press({ key: 'F2' });
    expect(run).toHaveBeenCalledWith('EnterEditCommand', { trigger: 'ENTER_SELECTED_ITEM' }, ActionTable.EnterEditWithKeyboardAlt);
  });

  it('binds the macOS keys when the host reports macos', () => {
    host.platform = 'macos';
    mount();
    context = 'selection';
    press({ key: 'ArrowLeft', metaKey: true });
    press({ key: 'z', metaKey: true, shiftKey: true });
    press({ key: 'z', ctrlKey: true });
    context = 'edition';
    press({ key: 'ArrowLeft', metaKey: true }, 'editor');
    expect(ran()).toEqual([
      'OpenMoveMenu:MoveToItemWithKeyboard',
      'RedoCommand:RedoWithKeyboard',
      'NavigateLeftFromEditCommand:NavigateLeftFromEditWithKeyboard',
    ]);
  });

  it('reads the context at each press and uses the latest runner', () => {
    context = 'none';
    const { rerender } = mount();
    press({ key: 'ArrowDown' });
    context = 'selection';
    press({ key: 'ArrowDown', repeat: true });
    const later = vi.fn<BindingRunner>();
    rerender(
      <HotkeysProvider>
        <KeyboardBindings run={later} getContext={() => context} />
      </HotkeysProvider>,
    );
    press({ key: 'ArrowDown', repeat: true });
    expect(ran()).toEqual(['NavigateDownCommand:NavigateDownWithKeyboard']);
    expect(later).toHaveBeenCalledTimes(1);
  });

  it('registers each binding once under StrictMode', () => {
    context = 'selection';
    render(
      <StrictMode>
        <HotkeysProvider>
          <KeyboardBindings run={run} getContext={() => context} />
        </HotkeysProvider>
      </StrictMode>,
    );
    press({ key: 'Enter', ctrlKey: true });
    expect(ran()).toEqual(['CreateChildCommand:CreateChildWithKeyboard']);
  });

  it('registers nothing once unmounted', () => {
    context = 'selection';
    const { unmount } = mount();
    unmount();
    const event = press({ key: 'Enter' });
    expect(run).not.toHaveBeenCalled();
    expect(event.defaultPrevented).toBe(false);
  });
});
