// What the window shows and what the user is doing, apart from the document:
// selection and path, column offset, editing, pointer and drag, dialog flags,
// and the context derived from them.
import { action, computed, makeObservable, observable, type IObservableArray } from 'mobx';
import { DIALOG_CONTEXTS, type AppMode, type Context, type ModalContext } from './contexts';
import type { Item } from './item';
import type { RootStore } from './root-store';
import type { ContextHoverType, HoverKind } from './row-state';
import { TEXT } from './texts';
import { MIN_COLUMN_WIDTH, RESIZE_SETTLE_MS, RESIZE_THRESHOLD_PX, TRANSITIONS_SETTLE_MS } from './timings';

export interface ContainerSize {
  width: number;
  height: number;
}

export interface MousePosition {
  clientX: number;
  clientY: number;
  pageX: number;
  pageY: number;
}

export interface DragRecord {
  status: 'start' | 'drag';
  isCopy: boolean;
  itemId: string;
  mouseDownX: number;
  mouseDownY: number;
  cloneOffsetX: number;
  cloneOffsetY: number;
  cloneWidth: number;
  cloneHeight: number;
  selection: string[];
}

export interface OpenFlag {
  isOpen: boolean;
}

export interface ContextMenuState extends OpenFlag {
  columnId: string | null;
  itemId: string | null;
  x: number;
  y: number;
}

export interface MoveMenuState extends OpenFlag {
  mode?: 'move' | 'restore';
}

export interface PrintDialogState extends OpenFlag {
  firstLevelItemIds?: string[];
  printScope?: 'column' | 'selection';
  parentColumnId?: string | null;
}

export interface StackDialogState extends OpenFlag {
  firstLevelItemIds?: string[];
  stackScope?: 'column' | 'selection';
  parentColumnId?: string | null;
}

export type SettingsTab = 'general' | 'interface' | 'printing';

export interface SettingsDialogState extends OpenFlag {
  activeTab: SettingsTab;
}

type Timer = ReturnType<typeof setTimeout>;

const CLOSED_CONTEXT_MENU: ContextMenuState = { isOpen: false, columnId: null, itemId: null, x: 0, y: 0 };

export class UiState {
  containerSize: ContainerSize = { width: 0, height: 0 };
  readonly selection: IObservableArray<string> = observable.array<string>([], { deep: false });
  readonly path: IObservableArray<string> = observable.array<string>([], { deep: false });
  readonly restoreItems: IObservableArray<string> = observable.array<string>([], { deep: false });
  columnOffset = 0;
  readonly minColumnWidth = MIN_COLUMN_WIDTH;
  isResizing = false;
  disableTransitions = false;
  resizeTimeout: Timer | null = null;
  transitionTimeout: Timer | null = null;
  hoveredItemId: string | null = null;
  hoveredKind: HoverKind | null = null;
  editingItemId: string | null = null;
  mousePosition: MousePosition = { clientX: 0, clientY: 0, pageX: 0, pageY: 0 };
  dragging: DragRecord | null = null;
  readonly draggingParents: IObservableArray<string> = observable.array<string>([], { deep: false });
  contextHoverType: ContextHoverType | null = null;
  contextHoverTargetItemId: string | null = null;
  contextMenu: ContextMenuState = CLOSED_CONTEXT_MENU;
  commandMenu: OpenFlag = { isOpen: false };
  moveMenu: MoveMenuState = { isOpen: false };
  trashMenu: OpenFlag = { isOpen: false };
  searchDialog: OpenFlag = { isOpen: false };
  printDialog: PrintDialogState = { isOpen: false };
  stackDialog: StackDialogState = { isOpen: false };
  settingsDialog: SettingsDialogState = { isOpen: false, activeTab: 'general' };
  confirmDialog: OpenFlag = { isOpen: false };
  templateDialog: OpenFlag = { isOpen: false };

  constructor(private readonly store: RootStore) {
    makeObservable<UiState, 'store'>(this, {
      store: false,
      containerSize: observable.ref,
      columnOffset: observable,
      isResizing: observable,
      disableTransitions: observable,
      resizeTimeout: false,
      transitionTimeout: false,
      hoveredItemId: observable,
      hoveredKind: observable,
      editingItemId: observable,
      mousePosition: observable.ref,
      dragging: observable.ref,
      contextHoverType: observable,
      contextHoverTargetItemId: observable,
      contextMenu: observable.ref,
      commandMenu: observable.ref,
      moveMenu: observable.ref,
      trashMenu: observable.ref,
      searchDialog: observable.ref,
      printDialog: observable.ref,
      stackDialog: observable.ref,
      settingsDialog: observable.ref,
      confirmDialog: observable.ref,
      templateDialog: observable.ref,
      appContext: computed,
      modalContext: computed,
      context: computed,
      maxDisplayedColumns: computed,
      actualColumnWidth: computed,
      totalColumns: computed,
      selectedColumnIndex: computed,
      selectedIds: computed,
      shouldShowHelpMenu: computed,
      isValidDrop: computed,
      setContainerSize: action,
      selectedItem: action,
      openFolder: action,
      addItemToSelection: action,
      addItemsToSelection: action,
      setEditingItemId: action,
      setMousePosition: action,
      setHoveredItemId: action,
      setDragging: action,
      adjustColumnOffset: action,
      adjustColumnOffsetOnResize: action,
      setCommandMenu: action,
      setSettingsDialog: action,
      setSettingsActiveTab: action,
      setMoveMenu: action,
      setTrashMenu: action,
      setSearchDialog: action,
      setPrintDialog: action,
      setStackDialog: action,
      setConfirmDialog: action,
      setTemplateDialog: action,
      updateContextMenu: action,
      closeContextMenu: action,
      updateContextHover: action,
    });
  }

  // Contexts

  get appContext(): AppMode {
    if (this.store.file.currentFile === null) return 'nofile';
    if (this.dragging?.status === 'drag') return 'drag';
    if (this.editingItemId !== null) return 'edition';
    if (this.selection.length > 0) return 'selection';
    return 'none';
  }

  get modalContext(): ModalContext | null {
    if (this.store.stack.localStack.isRunning) return 'local-stack';
    for (const [flag, context] of DIALOG_CONTEXTS) if (this[flag].isOpen) return context;
    return null;
  }

  get context(): Context {
    return this.modalContext ?? this.appContext;
  }

  // Layout

  /** Columns that fit; at least one, so a narrow window still shows a column. */
  get maxDisplayedColumns(): number {
    return Math.max(1, Math.floor(this.containerSize.width / MIN_COLUMN_WIDTH));
  }

  get actualColumnWidth(): number {
    const width = this.containerSize.width;
    if (width <= 0) return MIN_COLUMN_WIDTH;
    return width / this.maxDisplayedColumns;
  }

  get totalColumns(): number {
    return this.store.columns.allColumns.length;
  }

  get selectedIds(): ReadonlySet<string> {
    return new Set(this.selection);
  }

  get selectedColumnIndex(): number | null {
    const first = this.selection[0];
    if (first === undefined) return null;
    const item = this.store.pool.getItemById(first);
    if (item === undefined) return null;
    const index = this.store.columns.allColumns.findIndex((column) => column.columnId === item.parent_id);
    return index < 0 ? null : index;
  }

  get shouldShowHelpMenu(): boolean {
    return this.maxDisplayedColumns > 1;
  }

  /** A drop needs a target that is not selected, is not an ancestor taken "in", and lies outside the dragged subtrees. */
  get isValidDrop(): boolean {
    if (this.dragging === null || this.hoveredItemId === null) return false;
    const hovered = this.store.pool.getItemById(this.hoveredItemId);
    if (this.selection.includes(this.hoveredItemId)) return false;
    const first = this.selection[0];
    if (this.hoveredKind === 'in' && first !== undefined && this.ancestorsOf(first, true).includes(this.hoveredItemId)) return false;
    if (hovered !== undefined) {
      const newParent = this.hoveredKind === 'in' ? hovered.id : hovered.parent_id;
      const pool = this.store.pool;
      if (this.selection.some((id) => pool.isWithinSubtree(newParent, id))) return false;
    }
    return true;
  }

  // Operations

  setContainerSize(width: number, height: number): void {
    const previous = this.containerSize;
    if (previous.width === width && previous.height === height) return;
    const previousMax = this.maxDisplayedColumns;
    this.containerSize = { width, height };
    if (Math.abs(width - previous.width) > RESIZE_THRESHOLD_PX) {
      this.isResizing = true;
      this.disableTransitions = true;
      if (this.resizeTimeout !== null) clearTimeout(this.resizeTimeout);
      if (this.transitionTimeout !== null) clearTimeout(this.transitionTimeout);
      this.transitionTimeout = null;
      this.resizeTimeout = setTimeout(
        action(() => {
          this.resizeTimeout = null;
          this.isResizing = false;
          this.transitionTimeout = setTimeout(
            action(() => {
              this.transitionTimeout = null;
              this.disableTransitions = false;
            }),
            TRANSITIONS_SETTLE_MS,
          );
        }),
        RESIZE_SETTLE_MS,
      );
    }
    if (this.maxDisplayedColumns !== previousMax) this.adjustColumnOffsetOnResize();
  }

  /** Selects one item, or several items of one parent (checked first). */
  selectedItem(ids: string | readonly string[]): void {
    if (typeof ids === 'string') {
      this.selection.replace([ids]);
      this.openFolder(ids);
    } else if (ids.length > 0) {
      const pool = this.store.pool;
      const first = pool.getItemById(ids[0]);
      if (first === undefined) throw new Error(TEXT.selectNotFound(ids[0]));
      for (const id of ids.slice(1)) {
        const item = pool.getItemById(id);
        if (item === undefined) throw new Error(TEXT.selectNotFound(id));
        if (item.parent_id !== first.parent_id) throw new Error(TEXT.selectParentMismatch(first.parent_id, item.parent_id, id));
      }
      this.openFolder(ids[0]);
      this.selection.replace([...ids]);
    } else {
      this.selection.clear();
    }
    this.adjustColumnOffset();
  }

  /** Rebuilds `path` from the item up to the top of its tree. */
  openFolder(id: string): void {
    this.path.replace(this.chainOf(id).reverse());
    this.adjustColumnOffset();
  }

  addItemToSelection(id: string): void {
    this.addItemsToSelection([id]);
  }

  /** Appends, in order, each id not yet selected that the first selected item's column lists. */
  addItemsToSelection(ids: readonly string[]): void {
    if (this.selection.length === 0 || ids.length === 0) return;
    const first = this.store.pool.getItemById(this.selection[0]);
    if (first === undefined) return;
    const column = this.store.columns.allColumns.find((candidate) => candidate.columnId === first.parent_id);
    if (column === undefined) return;
    const listed = new Set(column.columnItems.map((columnItem) => columnItem.item.id));
    const selected = new Set(this.selection);
    const added: string[] = [];
    for (const id of ids) {
      if (selected.has(id) || !listed.has(id)) continue;
      selected.add(id);
      added.push(id);
    }
    if (added.length > 0) this.selection.spliceWithArray(this.selection.length, 0, added);
  }

  setEditingItemId(id: string | null): void {
    this.editingItemId = id;
    if (id !== null) this.selectedItem(id);
  }

  setMousePosition(position: MousePosition): void {
    this.mousePosition = position;
  }

  setHoveredItemId(id: string | null, kind: HoverKind | null): void {
    this.hoveredKind = kind;
    this.hoveredItemId = id;
  }

  setDragging(record: DragRecord | null): void {
    const current = this.dragging;
    if (current?.status === 'start' && record?.status === 'drag') {
      const first = this.selection[0];
      this.draggingParents.replace(first === undefined ? [] : this.ancestorsOf(first, false));
    } else if (current?.status === 'drag' && record === null) {
      this.draggingParents.clear();
    }
    this.dragging = record;
  }

  adjustColumnOffset(): void {
    const total = this.totalColumns;
    const shown = this.maxDisplayedColumns;
    if (total <= shown) this.columnOffset = 0;
    else if (shown === 1 && this.selection.length > 0) this.columnOffset = Math.max(0, total - 2);
    else this.columnOffset = total - shown;
  }

  adjustColumnOffsetOnResize(): void {
    this.adjustColumnOffset();
  }

  setCommandMenu(fields: Partial<OpenFlag>): void {
    this.commandMenu = { ...this.commandMenu, ...fields };
  }

  setSettingsDialog(fields: Partial<SettingsDialogState>): void {
    this.settingsDialog = { ...this.settingsDialog, ...fields };
  }

  setSettingsActiveTab(tab: SettingsTab): void {
    this.settingsDialog = { ...this.settingsDialog, activeTab: tab };
  }

  setMoveMenu(state: MoveMenuState): void {
    this.moveMenu = state;
  }

  setTrashMenu(state: OpenFlag): void {
    this.trashMenu = state;
  }

  setSearchDialog(state: OpenFlag): void {
    this.searchDialog = state;
  }

  setPrintDialog(state: PrintDialogState): void {
    this.printDialog = state;
  }

  setStackDialog(state: StackDialogState): void {
    this.stackDialog = state;
  }

  setConfirmDialog(state: OpenFlag): void {
    this.confirmDialog = state;
  }

  setTemplateDialog(state: OpenFlag): void {
    this.templateDialog = state;
  }

  updateContextMenu(state: ContextMenuState): void {
    this.contextMenu = state;
  }

  closeContextMenu(): void {
    this.contextMenu = CLOSED_CONTEXT_MENU;
  }

  updateContextHover(type: ContextHoverType | null, targetItemId: string | null = null): void {
    this.contextHoverType = type;
    this.contextHoverTargetItemId = targetItemId;
  }

  /** Ids from the item up through its ancestors (the item first), stopping at a missing item or a cycle. */
  private chainOf(id: string): string[] {
    const ids: string[] = [];
    const seen = new Set<Item>();
    let current = this.store.pool.getItemById(id);
    while (current !== undefined && !seen.has(current)) {
      seen.add(current);
      ids.push(current.id);
      current = this.store.pool.getItemById(current.parent_id);
    }
    return ids;
  }

  /** The item's ancestors' ids, parent first, ending with the pseudo-parent; `self` puts the item first. */
  private ancestorsOf(id: string, self: boolean): string[] {
    const result: string[] = self ? [id] : [];
    const seen = new Set<Item>();
    let current = this.store.pool.getItemById(id);
    while (current !== undefined && !seen.has(current)) {
      seen.add(current);
      result.push(current.parent_id);
      current = this.store.pool.getItemById(current.parent_id);
    }
    return result;
  }
}
