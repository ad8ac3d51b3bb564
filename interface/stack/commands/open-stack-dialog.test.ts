import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import { names, select } from '../../input/commands/testing/outline';
import { stackStoreFrom } from '../testing/store';
import { changeStackScope, OpenStackDialogCommand, stackDialogItemIds, type OpenStackDialogParams } from './open-stack-dialog';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());

const TREE = 'A\n  A1\n  A2\n  A3\nB\nE';

function open(store: RootStore, params?: OpenStackDialogParams) {
  store.commands.executeCommand(new OpenStackDialogCommand('OpenStackDialogWithKeyboard', params));
  const { isOpen, stackScope, parentColumnId, firstLevelItemIds } = store.ui.stackDialog;
  return { isOpen, stackScope, parentColumnId: parentColumnId === null ? null : names(store, [parentColumnId!])[0], items: names(store, firstLevelItemIds ?? []) };
}

describe('opening the stack dialog', () => {
  it.each([
    ['a column by its parent', [], { parentId: id('A') }, { stackScope: 'column', parentColumnId: 'A', items: ['A1', 'A2', 'A3'] }],
    ['an empty column', [], { parentId: id('E') }, { stackScope: 'column', parentColumnId: 'E', items: [] }],
    ['one selected item: its whole column', ['A2'], undefined, { stackScope: 'column', parentColumnId: 'A', items: ['A1', 'A2', 'A3'] }],
    ['two selected items: exactly those', ['A3', 'A1'], undefined, { stackScope: 'selection', parentColumnId: 'A', items: ['A3', 'A1'] }],
    ['one item, forced to the selection', ['A2'], { forceSelection: true }, { stackScope: 'selection', parentColumnId: 'A', items: ['A2'] }],
  ] as const)('%s', (_, selected, params, expected) => {
    const { store } = stackStoreFrom(TREE);
    select(store, ...selected);
    expect(open(store, params)).toEqual({ isOpen: true, ...expected });
  });

  it('works on the live selection in scope "selection", and on the column again in scope "column"', () => {
    const { store } = stackStoreFrom(TREE);
    select(store, 'A1', 'A2');
    open(store);
    select(store, 'A3', 'A2');
    expect(names(store, stackDialogItemIds(store))).toEqual(['A3', 'A2']);
    changeStackScope(store, 'column');
    expect([store.ui.stackDialog.stackScope, names(store, stackDialogItemIds(store))]).toEqual(['column', ['A1', 'A2', 'A3']]);
    changeStackScope(store, 'selection');
    expect(names(store, store.ui.stackDialog.firstLevelItemIds ?? [])).toEqual(['A3', 'A2']);
  });

  it('is refused while the dialog or a local stack is open', () => {
    const { store, stack } = stackStoreFrom(TREE);
    open(store, { parentId: id('A') });
    expect(new OpenStackDialogCommand('OpenStackDialogWithKeyboard').canExecute(store)).toBe(false);
    store.ui.setStackDialog({ isOpen: false });
    stack.startLocalStack([]);
    expect(new OpenStackDialogCommand('OpenStackDialogWithKeyboard').canExecute(store)).toBe(false);
  });
});
