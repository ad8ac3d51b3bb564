import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ContextMenuFrame } from './ContextMenuFrame';
import { HeaderMenu } from './HeaderMenu';
import { keyHint } from './keyHint';
import { MENU_SEPARATOR, type MenuEntryModel, type MenuItemModel } from './menuModel';

const host = vi.hoisted(() => ({ platform: 'linux' as string | undefined }));
vi.mock('../../../core/host', () => ({ hostPlatform: () => host.platform, invoke: vi.fn() }));

afterEach(() => {
  cleanup();
  host.platform = 'linux';
  vi.useRealTimers();
});

describe('keyHint', () => {
  it.each([
    // trigger, Linux keys, macOS keys
    ['CopyWithKeyboard', 'ctrl+c', 'meta+c'],
    ['DeleteWithKeyboard', 'delete', 'delete'],
    ['EnterEditWithMouse', null, null],
    ['CheckForUpdatesWithKeyboard', null, null],
    ['OpenTrashMenu', null, null],
    [undefined, null, null],
  ] as const)('%s shows %s, on macOS %s', (trigger, linux, mac) => {
    expect(keyHint(trigger, false)).toBe(linux);
    expect(keyHint(trigger, true)).toBe(mac);
  });
});

function contextMenu(calls: string[], extra: MenuEntryModel[] = []) {
  const entry = (label: string, closesFirst = false): MenuItemModel => ({
    kind: 'item',
    label,
    closesFirst,
    onSelect: () => calls.push(`run ${label}`),
    onPointerEnter: () => calls.push(`preview ${label}`),
    onPointerLeave: () => calls.push('preview none'),
  });
  const entries: MenuEntryModel[] = [
    { ...entry('Edit', true), icon: 'pen-to-square' },
    MENU_SEPARATOR,
    { ...entry('Copy'), icon: 'clipboard', trigger: 'CopyWithKeyboard' },
    { kind: 'submenu', label: 'Move', icon: 'arrows-up-down-left-right', entries: [entry('Move Up')] },
    ...extra,
  ];
  render(<ContextMenuFrame open x={100} y={200} onClose={() => calls.push('close')} entries={entries} />);
}

const item = (name: string) => screen.getByRole('menuitem', { name: new RegExp(name) });

describe('ContextMenuFrame', () => {
  it('shows icons, labels and the key caps of keyboard rows only', () => {
    contextMenu([]);
    expect(item('Copy').textContent).toBe('CopyCtrlC');
    expect(item('Edit').textContent).toBe('Edit');
    expect(item('Edit').querySelector('[data-icon="pen-to-square"]')).not.toBeNull();
    expect(screen.getAllByRole('separator')).toHaveLength(1);
  });

  it('previews an entry while the pointer rests on it', () => {
    const calls: string[] = [];
    contextMenu(calls);
    fireEvent.pointerEnter(item('Copy'));
    fireEvent.pointerLeave(item('Copy'));
    expect(calls).toEqual(['preview Copy', 'preview none']);
  });

  it('runs an entry at once, then closes', () => {
    const calls: string[] = [];
    contextMenu(calls);
    act(() => fireEvent.click(item('Copy')));
    expect(calls).toEqual(['run Copy', 'close']);
  });

  it('closes first and runs on the next turn for an entry that asks so', () => {
    vi.useFakeTimers();
    const calls: string[] = [];
    contextMenu(calls);
    act(() => fireEvent.click(item('Edit')));
    expect(calls).toEqual(['close']);
    act(() => vi.runAllTimers());
    expect(calls).toEqual(['close', 'run Edit']);
  });

  it('stays open while a submenu opens, and Escape closes it once', async () => {
    const calls: string[] = [];
    contextMenu(calls);
    await act(async () => fireEvent.click(item('Move')));
    expect(item('Move Up')).toBeTruthy();
    expect(calls).toEqual([]);
    act(() => fireEvent.keyDown(item('Move Up'), { key: 'Escape' }));
    expect(calls).toEqual(['close']);
  });

  it('renders nothing while closed', () => {
    render(<ContextMenuFrame open={false} x={0} y={0} onClose={() => {}} entries={[]} />);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('HeaderMenu', () => {
  const renderMenu = (onSelect = () => {}) =>
    render(<HeaderMenu icon="bars" label="Menu" entries={[{ kind: 'item', label: 'New File', trigger: 'NewFileWithKeyboard', onSelect }]} />);

  it('keeps Space and the arrows pressed on its button from the window', () => {
    renderMenu();
    const button = screen.getByRole('button', { name: 'Menu' });
    const seenByWindow = vi.fn();
    window.addEventListener('keydown', seenByWindow);
    const presses = [' ', 'ArrowUp', 'ArrowDown'].map((key) => fireEvent.keyDown(button, { key }));
    window.removeEventListener('keydown', seenByWindow);
    expect(presses).toEqual([false, false, false]);
    expect(seenByWindow).not.toHaveBeenCalled();
  });

  it('runs a chosen entry', async () => {
    const onSelect = vi.fn();
    renderMenu(onSelect);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Menu' })));
    expect(item('New File').textContent).toBe('New FileCtrlN');
    act(() => fireEvent.click(item('New File')));
    expect(onSelect).toHaveBeenCalledOnce();
  });
});
