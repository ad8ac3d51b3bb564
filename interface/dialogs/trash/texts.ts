// Every exact text of the trash menu and its confirmation.

export const TRASH_TEXT = {
  trash: 'Trash',
  description: 'Restore or permanently delete items',
  untitled: 'Untitled',
  isEmpty: 'Trash is empty',
  emptyTrash: 'Empty Trash',
  cancel: 'Cancel',
  restoreSelected: 'Restore Selected',
  confirmMessage: 'Are you sure you want to permanently delete all items in trash? This action cannot be undone.',
} as const;
