// Every exact text of the search dialog.

export const SEARCH_TEXT = {
  title: 'Search Tasks',
  description: 'Find and navigate to any task in your list',
  placeholder: 'Search tasks...',
  noTasksFound: 'No tasks found',
  noTasksAvailable: 'No tasks available',
  navigate: 'Navigate',
  select: 'Select',
  cancel: 'Cancel',
} as const;
