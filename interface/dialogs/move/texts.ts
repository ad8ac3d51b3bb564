// Every exact text of the move and restore picker.

export const MOVE_TEXT = {
  root: 'Root',
  moveTitle: 'Move Items',
  restoreTitle: 'Restore Items',
  moveLead: 'Choose a new location for ',
  restoreLead: 'Choose where to restore ',
  selectedItems: (count: number) => `${count} selected items`,
  untitled: 'Untitled',
  searchPlaceholder: 'Search destination...',
  navigate: 'Navigate',
  move: 'Move',
  restore: 'Restore',
  cancel: 'Cancel',
  destinationNotFound: (id: string) => `Destination parent with id ${id} not found`,
  trashedDestination: 'Cannot restore items to a trashed parent',
} as const;

/** A quoted item text in the picker's description is cut to this many characters. */
export const QUOTE_MAX = 25;
