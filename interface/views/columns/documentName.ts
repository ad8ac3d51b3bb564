// The name shown for a document: its file name without the last extension.

export function documentName(path: string | null): string {
  if (path === null) return '';
  const file = path.split(/[/\\]/).pop() ?? '';
  const parts = file.split('.');
  if (parts.length > 1) parts.pop();
  return parts.join('.');
}
