import { describe, expect, it } from 'vitest';
import { ACTION_CATEGORIES, ACTION_ENTRIES, ActionTable, type ActionEntry } from './actionTable';
import { INTERFACE_CONTEXTS } from './contexts';

const names = (filter: (e: ActionEntry) => boolean) => ACTION_ENTRIES.filter(filter).map((e) => e.name);

describe('ActionTable', () => {
  it('holds 135 uniquely named entries: 93 keyboard, 27 mouse, 15 automatic', () => {
    expect(ACTION_ENTRIES).toHaveLength(135);
    expect(new Set(ACTION_ENTRIES.map((e) => e.name)).size).toBe(135);
    expect(Object.keys(ActionTable)).toEqual(ACTION_ENTRIES.map((e) => e.name));
    const count = (type: string) => ACTION_ENTRIES.filter((e) => e.type === type).length;
    expect([count('Keyboard'), count('Mouse'), count('Automatic')]).toEqual([93, 27, 15]);
  });

  it('keeps its table order', () => {
    expect(ACTION_ENTRIES.slice(0, 4).map((e) => e.name)).toEqual([
      'EnterEditWithKeyboard',
      'EnterEditWithKeyboardAlt',
      'EnterEditWithMouse',
      'CreateRootItemAndEnterEditWithKeyboard',
    ]);
    expect(ACTION_ENTRIES.slice(78, 83).map((e) => e.name)).toEqual([
      'ClearRecentFiles',
      'SaveFileWithTransaction',
      'applyInverse',
      'clearPool',
      'RestoreItems',
    ]);
    expect(ACTION_ENTRIES.at(-1)?.name).toBe('TemplateDialogClose');
  });

  it('has the category totals, in order of first use', () => {
    const totals = new Map<string, number>();
    for (const entry of ACTION_ENTRIES) totals.set(entry.category, (totals.get(entry.category) ?? 0) + 1);
    expect([...totals]).toEqual([
      ['editing', 15],
      ['creation', 5],
      ['selection', 14],
      ['system', 18],
      ['actions', 12],
      ['status', 2],
      ['move', 7],
      ['drag_drop', 3],
      ['file_management', 18],
      ['command_menu', 6],
      ['move_menu', 6],
      ['search_dialog', 6],
      ['trash_menu', 8],
      ['print_dialog', 3],
      ['stack_dialog', 2],
      ['settings_dialog', 1],
      ['files_dialog', 5],
      ['template_dialog', 4],
    ]);
    expect([...totals.keys()]).toEqual(ACTION_CATEGORIES);
  });

  it('names only known contexts', () => {
    for (const entry of ACTION_ENTRIES) {
      expect(entry.context.length).toBeGreaterThan(0);
      for (const context of entry.context) expect(INTERFACE_CONTEXTS).toContain(context);
    }
  });

  it('uses meta on macOS where Windows uses ctrl, with three exceptions', () => {
    const differing = ACTION_ENTRIES.flatMap((e) =>
      e.type === 'Keyboard' && e.winKeys.replace(/\bctrl\b/, 'meta') !== e.macKeys ? [e.name] : [],
    );
    expect(differing).toEqual(['RedoWithKeyboard', 'NavigateLeftFromEditWithKeyboard', 'NavigateRightFromEditWithKeyboard']);
  });

  it('marks the entries for the contextual help and the documentation', () => {
    expect(names((e) => e.type === 'Keyboard' && !e.showInContextualHelp)).toEqual([
      'EnterEditWithKeyboardAlt',
      'ToggleHelpWithKeyboard',
      'ChangeTextWithKeyboard',
      'ChangeEditCaretUpWithKeyboard',
      'ChangeEditCaretDownWithKeyboard',
      'CheckForUpdatesWithKeyboard',
      'CloseCurrentFileWithKeyboard',
    ]);
    expect(names((e) => e.type === 'Mouse' && e.showInContextualHelp)).toEqual([
      'AddToSelectionWithMouse',
      'ExtendSelectionWithMouse',
      'MoveSelectionWithDrag',
      'DuplicateSelectionWithDrag',
    ]);
    expect(names((e) => e.type === 'Mouse' && (e.winModifier !== '' || e.macModifier !== ''))).toEqual([
      'AddToSelectionWithMouse',
      'ExtendSelectionWithMouse',
      'DuplicateSelectionWithDrag',
    ]);
    expect(names((e) => e.type === 'Automatic' && (e.showInContextualHelp || e.showInDocumentation))).toEqual([]);
    expect(names((e) => e.type !== 'Automatic' && !e.showInDocumentation)).toEqual([
      'MoveToItemWithCommandMenu',
      'ChangeTextWithKeyboard',
      'CheckForUpdatesWithKeyboard',
      'CheckForUpdatesWithMouse',
      'OpenRecentFileWithCli',
    ]);
  });

  it('holds these rows exactly, fields in order', () => {
    const rows = [
      {
        name: 'RedoWithKeyboard',
        type: 'Keyboard',
        winKeys: 'ctrl+y',
        macKeys: 'meta+shift+z',
        context: ['selection', 'edition', 'none'],
        description: 'Redo the last undone action.',
        showInContextualHelp: true,
        showInDocumentation: true,
        category: 'actions',
      },
      {
        name: 'CheckForUpdatesWithKeyboard',
        type: 'Keyboard',
        winKeys: '',
        macKeys: '',
        context: ['none', 'edition', 'selection'],
        description: 'Check for application updates',
        showInContextualHelp: false,
        showInDocumentation: false,
        category: 'system',
      },
      {
        name: 'DuplicateSelectionWithDrag',
        type: 'Mouse',
        mouseButton: 'primary',
        winModifier: 'ctrl',
        macModifier: 'meta',
        context: ['drag'],
        description: 'Duplicate the selection by dragging.',
        showInContextualHelp: true,
        showInDocumentation: true,
        category: 'drag_drop',
      },
      {
        name: 'StackSyncStatus',
        type: 'Automatic',
        context: ['dialog-stack'],
        description: 'Synchronize task status from stack SSE update',
        showInContextualHelp: false,
        showInDocumentation: false,
        category: 'stack_dialog',
      },
    ];
    for (const row of rows) {
      const entry = ActionTable[row.name as keyof typeof ActionTable];
      expect(entry).toEqual(row);
      expect(Object.keys(entry)).toEqual(Object.keys(row));
    }
    expect(ActionTable.UndoWithKeyboard.context).toEqual(['selection', 'edition', 'none']);
    expect(ActionTable.OpenSettingsDialogWithKeyboard.description).toBe('Open settings dialog');
    expect(ActionTable.TrashMenuEmptyTrash).toMatchObject({ winKeys: 'ctrl+delete', macKeys: 'meta+delete' });
    expect(ActionTable.OpenCommandMenuWithKeyboard.context).toEqual(['none', 'selection', 'nofile']);
    expect(ActionTable.ChangeTextWithKeyboard).toMatchObject({ winKeys: 'any', macKeys: 'any', context: ['edition'] });
  });
});
