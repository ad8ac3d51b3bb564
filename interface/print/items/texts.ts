// Every exact text of the print items: the labels and description lines of the print options.

export const OPTION_TEXTS = {
  individual: {
    label: 'Individual tasks',
    description: ['Each selected task will be printed individually on a separate ticket.', 'Folders are ignored.'],
  },
  individual_recursive: {
    label: 'Recursive individual tasks',
    description: [
      'Each selected task will be printed individually on a separate ticket.',
      'All tasks within the selected folders will be searched recursively and printed individually.',
    ],
  },
  folder_or_task: {
    label: 'Folder or individual task (non-recursive)',
    description: [
      'Selected tasks will be printed individually on separate tickets.',
      'Only the tasks directly contained in the selected folders will be grouped and printed under their immediate parent folder.',
    ],
  },
  folder_or_task_recursive: {
    label: 'Folder or individual task (recursive)',
    description: [
      'Selected tasks will be printed individually on separate tickets.',
      'All tasks within the selected folders will be searched recursively and grouped under their deepest parent folder.',
    ],
  },
} as const;
