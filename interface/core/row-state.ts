// The display state of one row, chosen from the interface state.
import type { Context } from './contexts';

export type RowState =
  | 'none'
  | 'path'
  | 'selected'
  | 'editing'
  | 'can-editing'
  | 'can-editing-and-path'
  | 'context-selection'
  | 'context-delete'
  | 'context-indicator-after'
  | 'dragover-before'
  | 'dragover-after'
  | 'dragover-in'
  | 'picking'
  | 'dragging';

export type HoverKind = 'before' | 'after' | 'in';

export type ContextHoverType =
  | 'context-indicator-after'
  | 'context-selection-mouseposition'
  | 'context-selection'
  | 'context-delete'
  | 'context-column-indicator'
  | 'context-column';

export interface RowStateInputs {
  context: Context;
  /** The selected ids, looked up once per row whatever the selection's size. */
  selectedIds: ReadonlySet<string>;
  path: readonly string[];
  contextHoverType: ContextHoverType | null;
  contextHoverTargetItemId: string | null;
  editingItemId: string | null;
  hoveredItemId: string | null;
  hoveredKind: HoverKind | null;
  isValidDrop: boolean;
}

/** The first rule that holds gives the state; the rule lists depend on the context. */
export function rowState(s: RowStateInputs, id: string): RowState {
  const selected = s.selectedIds.has(id);
  const hover = s.contextHoverType;
  const target = s.contextHoverTargetItemId;

  if (s.context === 'dialog-contextmenu') {
    if (hover === 'context-indicator-after' && target === id) return 'context-indicator-after';
    if (hover === 'context-selection-mouseposition' && target === id) return 'context-selection';
    if (hover === 'context-delete' && selected) return 'context-delete';
    if (hover === 'context-indicator-after' && target !== id && selected) return 'none';
    return selected ? 'context-selection' : 'none';
  }

  if (s.context === 'drag') {
    if (!selected && s.hoveredItemId === id && s.isValidDrop) {
      return s.hoveredKind === 'before' ? 'dragover-before' : s.hoveredKind === 'after' ? 'dragover-after' : 'dragover-in';
    }
    return selected ? 'picking' : 'dragging';
  }

  const onPath = s.path.includes(id);
  if (hover === 'context-indicator-after' && target === id) return 'context-indicator-after';
  if (s.editingItemId === id) return 'editing';
  if (s.editingItemId !== null && onPath) return 'can-editing-and-path';
  if (s.editingItemId !== null) return 'can-editing';
  if (hover === 'context-delete' && selected) return 'context-delete';
  if (hover === 'context-indicator-after' && target !== id && selected) return 'none';
  if (selected) return 'selected';
  return onPath ? 'path' : 'none';
}
