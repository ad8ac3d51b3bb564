import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ModeBadgeTable, MODAL_CONTEXTS, APP_MODES } from './contexts';
import { RootStore } from './root-store';
import { rowState, type RowStateInputs } from './row-state';
import { fakeHost } from './testing/fake-host';
import { id, record, storeWith } from './testing/fixtures';
import type { DragRecord } from './ui-state';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => fakeHost.reset());
afterEach(() => vi.useRealTimers());

const drag = (status: 'start' | 'drag', itemId: string): DragRecord => ({
  status,
  isCopy: false,
  itemId,
  mouseDownX: 0,
  mouseDownY: 0,
  cloneOffsetX: 0,
  cloneOffsetY: 0,
  cloneWidth: 0,
  cloneHeight: 0,
  selection: [itemId],
});

// A (root) > B > C > D; E at the root.
const chain = [record('a'), record('b', 'a'), record('c', 'b'), record('d', 'c'), record('e', 'root', 'a1')];

describe('contexts', () => {
  it('puts modal contexts first, in their order, over the application modes', () => {
    const store = storeWith(chain, null);
    const ui = store.ui;
    expect(ui.context).toBe('nofile');
    ui.setCommandMenu({ isOpen: true });
    expect(ui.context).toBe('dialog-commandmenu');
    ui.setTemplateDialog({ isOpen: true });
    ui.setPrintDialog({ isOpen: true });
    expect(ui.context).toBe('dialog-print');
    ui.setSettingsDialog({ isOpen: true });
    expect(ui.context).toBe('dialog-settings');
    ui.updateContextMenu({ isOpen: true, columnId: 'root', itemId: null, x: 1, y: 2 });
    expect(ui.context).toBe('dialog-contextmenu');
    const running = new RootStore({ createStack: () => ({ localStack: { isRunning: true } }) });
    running.ui.updateContextMenu({ isOpen: true, columnId: null, itemId: null, x: 0, y: 0 });
    expect(running.ui.context).toBe('local-stack');
  });

  it('orders the application modes nofile, drag, edition, selection, none', () => {
    const ui = storeWith(chain).ui;
    expect(ui.context).toBe('none');
    ui.selectedItem(id('a'));
    expect(ui.context).toBe('selection');
    ui.setEditingItemId(id('a'));
    expect(ui.context).toBe('edition');
    ui.setDragging(drag('start', id('a')));
    expect(ui.context).toBe('edition');
    ui.setDragging(drag('drag', id('a')));
    expect(ui.context).toBe('drag');
  });

  it('has one badge per context', () => {
    expect(Object.keys(ModeBadgeTable).sort()).toEqual([...APP_MODES, ...MODAL_CONTEXTS].sort());
  });
});

describe('layout', () => {
  it.each([
    [349, 1, 349],
    [350, 1, 350],
    [1049, 2, 524.5],
    [1050, 3, 350],
  ])('a width of %d shows %d columns of %d px', (width, shown, columnWidth) => {
    const ui = storeWith().ui;
    ui.setContainerSize(width, 600);
    expect(ui.maxDisplayedColumns).toBe(shown);
    expect(ui.actualColumnWidth).toBe(columnWidth);
    expect(ui.shouldShowHelpMenu).toBe(shown > 1);
  });

  it.each([
    ['everything fits', 1400, 'b', 0],
    ['one column shown, an item three levels deep', 349, 'c', 2],
    ['two columns shown', 700, 'd', 3],
  ])('offsets the columns: %s', (_name, width, selected, offset) => {
    const ui = storeWith(chain).ui;
    ui.setContainerSize(width, 600);
    ui.selectedItem(id(selected));
    expect(ui.columnOffset).toBe(offset);
    expect(ui.selectedColumnIndex).toBe(ui.path.length - 1);
  });

  it('flags a resize for width changes over 5 px, then clears the flags after 100 ms and 1,000 ms more', () => {
    vi.useFakeTimers();
    const ui = storeWith().ui;
    ui.setContainerSize(1000, 600);
    vi.runAllTimers();
    ui.setContainerSize(1000, 700);
    ui.setContainerSize(1005, 700);
    expect([ui.isResizing, ui.disableTransitions]).toEqual([false, false]);
    ui.setContainerSize(1011, 700);
    expect([ui.isResizing, ui.disableTransitions]).toEqual([true, true]);
    vi.advanceTimersByTime(50);
    ui.setContainerSize(1100, 700);
    vi.advanceTimersByTime(99);
    expect(ui.isResizing).toBe(true);
    vi.advanceTimersByTime(1);
    expect([ui.isResizing, ui.disableTransitions]).toEqual([false, true]);
    vi.advanceTimersByTime(999);
    expect(ui.disableTransitions).toBe(true);
    vi.advanceTimersByTime(1);
    expect(ui.disableTransitions).toBe(false);
  });
});

describe('selection', () => {
  it('opens the folder of a selected item and accepts a missing id in the single form', () => {
    const ui = storeWith(chain).ui;
    ui.selectedItem(id('c'));
    expect(ui.path.slice()).toEqual([id('a'), id('b'), id('c')]);
    ui.selectedItem(id('ghost'));
    expect(ui.selection.slice()).toEqual([id('ghost')]);
    expect(ui.path.slice()).toEqual([]);
    ui.selectedItem([]);
    expect(ui.selection.slice()).toEqual([]);
  });

  it.each([
    ['a first id that is not in the pool', ['ghost', 'a'], `Item with id "${id('ghost')}" not found`],
    ['a later id that is not in the pool', ['a', 'ghost'], `Item with id "${id('ghost')}" not found`],
    ['items of different parents', ['a', 'b'], `All items must have the same parent_id. Expected "root" but got "${id('a')}" for item "${id('b')}"`],
  ])('refuses %s and changes nothing', (_name, names, message) => {
    const ui = storeWith(chain).ui;
    ui.selectedItem(id('e'));
    expect(() => ui.selectedItem(names.map(id))).toThrow(message);
    expect(ui.selection.slice()).toEqual([id('e')]);
    expect(ui.path.slice()).toEqual([id('e')]);
  });

  it('adds only items of the first selected item\'s column', () => {
    const ui = storeWith(chain).ui;
    ui.selectedItem(id('a'));
    ui.addItemsToSelection([id('b'), id('e'), id('e')]);
    expect(ui.selection.slice()).toEqual([id('a'), id('e')]);
  });

  it('records the dragged item\'s ancestors on the passage to drag, and forgets them at the end', () => {
    const ui = storeWith(chain).ui;
    ui.selectedItem(id('c'));
    ui.setDragging(drag('start', id('c')));
    expect(ui.draggingParents.slice()).toEqual([]);
    ui.setDragging(drag('drag', id('c')));
    expect(ui.draggingParents.slice()).toEqual([id('b'), id('a'), 'root']);
    ui.setDragging(null);
    expect(ui.draggingParents.slice()).toEqual([]);
  });

  it.each([
    ['a sibling, in', 'e', 'in', true],
    ['the parent, in', 'b', 'in', false],
    ['the parent, before', 'b', 'before', true],
    ['a descendant, after', 'd', 'after', false],
    ['the dragged item itself', 'c', 'in', false],
  ] as const)('judges a drop onto %s', (_name, hovered, kind, valid) => {
    const store = storeWith([...chain, record('e1', 'e')]);
    const ui = store.ui;
    ui.selectedItem(id('c'));
    ui.setDragging(drag('start', id('c')));
    ui.setDragging(drag('drag', id('c')));
    ui.setHoveredItemId(id(hovered), kind);
    expect(ui.isValidDrop).toBe(valid);
  });

  it('merges the command menu and settings dialog records and replaces the others', () => {
    const ui = storeWith().ui;
    ui.setSettingsDialog({ isOpen: true, activeTab: 'printing' });
    ui.setSettingsDialog({ isOpen: false });
    ui.setSettingsDialog({ isOpen: true });
    expect(ui.settingsDialog).toEqual({ isOpen: true, activeTab: 'printing' });
    ui.setMoveMenu({ isOpen: true, mode: 'restore' });
    ui.setMoveMenu({ isOpen: true });
    expect(ui.moveMenu.mode ?? 'move').toBe('move');
    ui.updateContextMenu({ isOpen: true, columnId: 'root', itemId: id('a'), x: 5, y: 6 });
    ui.closeContextMenu();
    expect(ui.contextMenu).toEqual({ isOpen: false, columnId: null, itemId: null, x: 0, y: 0 });
  });
});

describe('row states', () => {
  const base: RowStateInputs = {
    context: 'selection',
    selectedIds: new Set(),
    path: [],
    contextHoverType: null,
    contextHoverTargetItemId: null,
    editingItemId: null,
    hoveredItemId: null,
    hoveredKind: null,
    isValidDrop: false,
  };
  const me = 'me';

  it.each<[string, Partial<RowStateInputs>, string]>([
    ['plain', {}, 'none'],
    ['on the path', { path: [me] }, 'path'],
    ['selected', { selectedIds: new Set([me]), path: [me] }, 'selected'],
    ['edited', { selectedIds: new Set([me]), editingItemId: me }, 'editing'],
    ['another row edited', { editingItemId: 'x' }, 'can-editing'],
    ['another row edited, on the path', { editingItemId: 'x', path: [me] }, 'can-editing-and-path'],
    ['create-after preview on this row', { contextHoverType: 'context-indicator-after', contextHoverTargetItemId: me, editingItemId: me }, 'context-indicator-after'],
    ['create-after preview on another row, selected', { contextHoverType: 'context-indicator-after', contextHoverTargetItemId: 'x', selectedIds: new Set([me]) }, 'none'],
    ['delete preview, selected', { contextHoverType: 'context-delete', selectedIds: new Set([me]) }, 'context-delete'],
    ['context menu: selected', { context: 'dialog-contextmenu', selectedIds: new Set([me]) }, 'context-selection'],
    ['context menu: edit preview on this row', { context: 'dialog-contextmenu', contextHoverType: 'context-selection-mouseposition', contextHoverTargetItemId: me }, 'context-selection'],
    ['context menu: delete preview, selected', { context: 'dialog-contextmenu', contextHoverType: 'context-delete', selectedIds: new Set([me]) }, 'context-delete'],
    ['context menu: create-after preview elsewhere', { context: 'dialog-contextmenu', contextHoverType: 'context-indicator-after', contextHoverTargetItemId: 'x', selectedIds: new Set([me]) }, 'none'],
    ['context menu: editing is ignored', { context: 'dialog-contextmenu', editingItemId: me }, 'none'],
    ['drag: hovered before, valid', { context: 'drag', hoveredItemId: me, hoveredKind: 'before', isValidDrop: true }, 'dragover-before'],
    ['drag: hovered after, valid', { context: 'drag', hoveredItemId: me, hoveredKind: 'after', isValidDrop: true }, 'dragover-after'],
    ['drag: hovered in, valid', { context: 'drag', hoveredItemId: me, hoveredKind: 'in', isValidDrop: true }, 'dragover-in'],
    ['drag: hovered in, invalid', { context: 'drag', hoveredItemId: me, hoveredKind: 'in' }, 'dragging'],
    ['drag: a dragged row', { context: 'drag', selectedIds: new Set([me]), hoveredItemId: me, isValidDrop: true }, 'picking'],
  ])('%s', (_name, inputs, state) => {
    expect(rowState({ ...base, ...inputs }, me)).toBe(state);
  });
});
