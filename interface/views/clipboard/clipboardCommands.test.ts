import { runInAction } from 'mobx';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record, storeWith } from '../../core/testing/fixtures';
import type { RootStore } from '../../core/root-store';
import { outline, selectedTexts, settle } from '../testing/outline';
import { CopyCommand, CutCommand, PasteCommand, type PasteParams } from './clipboardCommands';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let clipboard: string | null = '';

beforeEach(() => {
  fakeHost.reset();
  clipboard = '';
  fakeHost.overrides.set('plugin:clipboard-manager|write_text', (args) => {
    clipboard = args.text as string;
    return null;
  });
  fakeHost.overrides.set('plugin:clipboard-manager|read_text', () => clipboard);
});

// P(P1[x], P2), Q
const tree = () =>
  storeWith([
    record('P', 'root', 'a0'),
    record('P1', 'P', 'a0', { finished: true }),
    record('P2', 'P', 'a1'),
    record('Q', 'root', 'a1'),
  ]);

function select(store: RootStore, ...names: string[]) {
  runInAction(() => store.ui.selectedItem(names.map(id)));
}

async function run(store: RootStore, command: CopyCommand | CutCommand | PasteCommand) {
  store.commands.executeCommand(command);
  await settle(store);
}

describe('copy and cut', () => {
  it('copies the selected subtrees in position order and changes nothing', async () => {
    const store = tree();
    select(store, 'Q', 'P');
    await run(store, new CopyCommand('CopyWithKeyboard'));
    expect(clipboard).toBe('- [ ] P\n  - [x] P1\n  - [ ] P2\n- [ ] Q');
    expect(outline(store)).toBe('P(P1[x], P2), Q');
  });

  it('cuts a subtree outright, selects the row above, and undo brings it back', async () => {
    const store = tree();
    select(store, 'P2');
    await run(store, new CutCommand('CutWithKeyboard'));
    expect(clipboard).toBe('- [ ] P2');
    expect(outline(store)).toBe('P(P1[x]), Q');
    expect(selectedTexts(store)).toEqual(['P1']);
    select(store, 'P');
    await run(store, new CutCommand('CutWithKeyboard'));
    expect(outline(store)).toBe('Q');
    expect(store.ui.selection).toEqual([]);
    expect(store.pool.trashedItems).toEqual([]);
    store.transactions.undo();
    expect(outline(store)).toBe('P(P1[x]), Q');
  });

  it('removes nothing when the clipboard cannot be written', async () => {
    const store = tree();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fakeHost.overrides.set('plugin:clipboard-manager|write_text', () => {
      throw 'no clipboard';
    });
    select(store, 'Q');
    await run(store, new CutCommand('CutWithKeyboard'));
    expect(outline(store)).toBe('P(P1[x], P2), Q');
    expect(errors).toHaveBeenCalledWith('Failed to cut items:', 'no clipboard');
    expect(store.transactions.canUndo).toBe(false);
  });
});

describe('paste', () => {
  const text = '- [ ] one\n    - [X] two\n  - [ ] three';

  it.each<[string, string[], PasteParams | undefined, string]>([
    ['after the selection', ['P'], undefined, 'P(P1[x], P2), one(two[x], three), Q'],
    ['at the end of a column', [], { columnId: 'root' }, 'P(P1[x], P2), Q, one(two[x], three)'],
    ['after a given row', ['P'], { columnId: id('P'), afterItemId: id('P1') }, 'P(P1[x], one(two[x], three), P2), Q'],
  ])('inserts %s and selects the new top items', async (_, selected, params, expected) => {
    const store = tree();
    select(store, ...selected);
    clipboard = text;
    await run(store, new PasteCommand('PasteWithKeyboard', params));
    expect(outline(store)).toBe(expected);
    expect(selectedTexts(store)).toEqual(['one']);
    const two = store.pool.items.find((item) => item.text === 'two')!;
    expect(two.finishedAt).toBeNull();
    store.transactions.undo();
    expect(outline(store)).toBe('P(P1[x], P2), Q');
  });

  it('reads Windows line ends like line feeds', async () => {
    const store = tree();
    select(store, 'Q');
    clipboard = text.replaceAll('\n', '\r\n');
    await run(store, new PasteCommand('PasteWithKeyboard'));
    expect(outline(store)).toBe('P(P1[x], P2), Q, one(two[x], three)');
  });

  it.each([
    ['an empty clipboard', null],
    ['text without task lines', 'just text\n* [ ] star'],
  ])('changes nothing with %s', async (_, content) => {
    const store = tree();
    select(store, 'Q');
    clipboard = content;
    await run(store, new PasteCommand('PasteWithKeyboard'));
    expect(outline(store)).toBe('P(P1[x], P2), Q');
    expect(store.transactions.canUndo).toBe(false);
    expect(store.transactions.transactionType).toBe('none');
  });
});
