import { runInAction } from 'mobx';
import { describe, expect, it, vi } from 'vitest';
import { id, record, storeWith } from '../../core/testing/fixtures';
import { selectedTexts } from '../testing/outline';
import { AddToSelectionCommand, ExtendSelectionCommand } from './selectCommands';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// A, B, C, D at the root; A1 under A
const store = () =>
  storeWith([record('A', 'root', 'a0'), record('A1', 'A', 'a0'), record('B', 'root', 'a1'), record('C', 'root', 'a2'), record('D', 'root', 'a3')]);

describe('selecting with the modifiers', () => {
  it.each([
    ['extends down from the anchor', ExtendSelectionCommand, ['B'], 'D', ['B', 'C', 'D']],
    ['extends up, the anchor first', ExtendSelectionCommand, ['C'], 'A', ['C', 'A', 'B']],
    ['selects alone with nothing selected', ExtendSelectionCommand, [], 'C', ['C']],
    ['does not extend into another column', ExtendSelectionCommand, ['B'], 'A1', ['B']],
    ['adds an item of the same column', AddToSelectionCommand, ['B'], 'D', ['B', 'D']],
    ['keeps the selection when adding a selected item', AddToSelectionCommand, ['B', 'D'], 'D', ['B', 'D']],
    ['does not add an item of another column', AddToSelectionCommand, ['B'], 'A1', ['B']],
  ] as const)('%s', (_, Command, selected, clicked, expected) => {
    const s = store();
    runInAction(() => {
      s.ui.selectedItem(selected.map(id));
      if (clicked === 'A1') s.ui.path.replace([id('A')]);
    });
    s.commands.executeCommand(new Command('SelectWithLeftClick', { itemId: id(clicked) }));
    expect(selectedTexts(s)).toEqual(expected);
  });
});
