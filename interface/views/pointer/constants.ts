// Distances and timings of pointer input.

/** A press becomes a drag once the pointer is farther than this from where it went down (squared px). */
export const DRAG_THRESHOLD_SQUARED = 100;

/** Pointer moves are handled at most this often. */
export const MOUSE_MOVE_THROTTLE_MS = 16;

/** The duplicate modifier is read this often while dragging. */
export const COPY_MODIFIER_POLL_MS = 50;

/** Two releases over one item this close together start editing it. */
export const DOUBLE_CLICK_MS = 300;

/** Over a column's empty area, above this distance from its top the first item is the target. */
export const COLUMN_TOP_ZONE_PX = 55;

/** View names the handlers look for. */
export const VIEW = {
  itemContainer: 'item-container',
  item: 'item',
  editor: 'editor',
  checkbox: 'item-checkbox',
  column: 'column',
  columnContent: 'column-content',
  /** The context menu's popups (the kit draws them). */
  contextMenu: 'kit-context-menu',
  floatingMenuAttribute: 'data-floating-menu',
} as const;
