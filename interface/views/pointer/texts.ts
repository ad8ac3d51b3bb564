// Console texts of pointer input and the clipboard commands.
export const POINTER_TEXTS = {
  selectLog: 'SelectCommand',
  copyFailed: 'Failed to copy to clipboard:',
  cutFailed: 'Failed to cut items:',
} as const;
