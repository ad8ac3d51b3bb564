import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import type { ActionName } from '../actionTable';
import type { BuiltCommandId } from './commandTable';
import { runCommand } from './runCommand';
import { select, storeFrom } from './testing/outline';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());

describe('display toggles', () => {
  it.each([
    ['ToggleColumnHeadersCommand', 'ToggleColumnHeaders', 'hideColumnHeaders'],
    ['ToggleConnectorsCommand', 'ToggleConnectors', 'hideConnectors'],
    ['ToggleFooterCommand', 'ToggleFooter', 'hideFloatingActionMenu'],
    ['ToggleHelpCommand', 'ToggleHelpWithKeyboard', 'showHelp'],
  ] as const)('%s flips %s there and back, outside the undo history', (command, trigger, setting) => {
    const store = storeFrom('A');
    const initial = store.configuration.get(setting);
    runCommand(store, command, undefined, trigger);
    expect(store.configuration.get(setting)).toBe(!initial);
    runCommand(store, command, undefined, trigger);
    expect(store.configuration.get(setting)).toBe(initial);
    expect(store.transactions.undoStack).toHaveLength(0);
  });
});

describe('menus and drag', () => {
  const rows: [BuiltCommandId, ActionName, Context, (store: RootStore) => void][] = [
    ['OpenCommandMenuCommand', 'OpenCommandMenuWithKeyboard', 'dialog-commandmenu', () => undefined],
    ['OpenSearchDialogCommand', 'OpenSearchDialogWithKeyboard', 'dialog-searchmenu', (store) => select(store, 'A')],
    ['OpenMoveMenu', 'MoveToItemWithKeyboard', 'dialog-movemenu', (store) => select(store, 'A')],
  ];

  it.each(rows)('%s opens its overlay', (command, trigger, context, setUp) => {
    const store = storeFrom('A');
    setUp(store);
    runCommand(store, command, undefined, trigger);
    expect(store.ui.context).toBe(context);
  });

  it('the move menu opens in move mode', () => {
    const store = storeFrom('A');
    store.ui.setMoveMenu({ isOpen: false, mode: 'restore' });
    runCommand(store, 'OpenMoveMenu', undefined, 'MoveToItemWithKeyboard');
    expect(store.ui.moveMenu).toEqual({ isOpen: true });
  });

  it('cancelling a drag clears the drag record', () => {
    const store = storeFrom('A');
    select(store, 'A');
    const drag = (status: 'start' | 'drag') => ({
      status,
      isCopy: false,
      itemId: store.ui.selection[0],
      ...{ mouseDownX: 0, mouseDownY: 0, cloneOffsetX: 0, cloneOffsetY: 0, cloneWidth: 0, cloneHeight: 0 },
      selection: [...store.ui.selection],
    });
    store.ui.setDragging(drag('start'));
    store.ui.setDragging(drag('drag'));
    expect(store.ui.context).toBe('drag');
    runCommand(store, 'CancelDragCommand', undefined, 'CancelDragWithEsc');
    expect(store.ui.dragging).toBeNull();
    expect(store.ui.context).toBe('selection');
  });
});
