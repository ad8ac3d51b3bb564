// Every exact text of the template dialog and its command.

export const TEMPLATE_TEXT = {
  title: 'New from Template',
  description: 'Create a new file from a template',
  navigate: 'Navigate',
  select: 'Select',
  close: 'Close',
  templateNotFound: (id: string) => `Template with id ${id} not found`,
} as const;
