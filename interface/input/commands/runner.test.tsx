import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { record, storeWith } from '../../core/testing/fixtures';
import { HotkeysProvider } from '../HotkeysProvider';
import { KEYBOARD_BINDINGS } from '../keyboardBindings';
import { ActionTable } from '../actionTable';
import { CommandKeyboardBindings } from './CommandKeyboardBindings';
import { commandFor, COMMANDS } from './commandTable';
import { runCommand } from './runCommand';
import { names, select, show, storeFrom } from './testing/outline';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** Commands the bindings name that other parts of the interface build. */
const ELSEWHERE = [
  'CopyCommand',
  'PasteCommand',
  'CutCommand',
  'OpenPrintDialogCommand',
  'OpenStackDialogCommand',
  'OpenSettingsDialogCommand',
  'NewFileCommand',
  'OpenFileCommand',
  'CloseCurrentFileCommand',
  'OpenTemplateDialogCommand',
];

describe('commandFor', () => {
  it('builds every bound command of this family with the entry as its trigger', () => {
    for (const { action, command, params } of KEYBOARD_BINDINGS) {
      const built = commandFor(command, params as never, ActionTable[action], 'test');
      if (ELSEWHERE.includes(command)) {
        expect(built, command).toBeUndefined();
        continue;
      }
      expect(built, command).toBeInstanceOf(COMMANDS[command as keyof typeof COMMANDS]);
      expect(built!.trigger).toBe(action);
      expect(built!.params).toBe(params);
      expect(built!.source).toBe('test');
    }
  });

  it('runCommand warns about a command that is not built, and runs nothing', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = storeFrom('A');
    runCommand(store, 'CopyCommand', undefined, 'CopyWithKeyboard');
    expect(warn).toHaveBeenCalledWith('No command is built for CopyCommand');
  });

  it('runCommand logs a failure with the command id; nothing changes', () => {
    // Positions are not checked when a file is read; no key follows one that is not a key.
    const store = storeWith([record('a', 'root', '!')]);
    select(store, 'A');
    runCommand(store, 'CreateItemCommand', undefined, 'CreateItemWithKeyboard');
    expect(error).toHaveBeenCalledWith('Command CreateItemCommand failed:', new Error('invalid order key: !'));
    expect(store.pool.items).toHaveLength(1);
    expect(store.transactions.transactionType).toBe('none');
  });
});

describe('keyboard bindings on the store', () => {
  function mount(store: RootStore) {
    render(
      <RootStoreProvider store={store}>
        <HotkeysProvider>
          <CommandKeyboardBindings />
        </HotkeysProvider>
      </RootStoreProvider>,
    );
  }

  const press = (init: KeyboardEventInit) =>
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
    });

  it('run their commands in the current context', () => {
    const store = storeFrom('A\nB\nC');
    mount(store);
    select(store, 'A');
    press({ key: 'ArrowDown' });
    expect(names(store, store.ui.selection)).toEqual(['B']);
    press({ key: 'Tab' });
    expect(show(store)).toBe('A\n  B\nC');
    press({ key: 'Delete' });
    expect(show(store)).toBe('A\nC');
    press({ key: 'z', ctrlKey: true });
    expect(show(store)).toBe('A\n  B\nC');
  });

  it('take a command with nothing to do quietly', () => {
    const store = storeFrom('A\nB');
    mount(store);
    select(store, 'A');
    press({ key: 'Tab', shiftKey: true });
    press({ key: 'ArrowUp', ctrlKey: true });
    expect(show(store)).toBe('A\nB');
    expect(error).not.toHaveBeenCalled();
  });
});
