// Path display for recent files: the file name, and the folder shortened to
// fit; the folder a path lies in.

function separatorOf(path: string): string {
  return path.includes('\\') ? '\\' : '/';
}

/** The last non-empty component of the path, or "" when there is none. */
export function fileNameFromPath(path: string): string {
  const parts = path.split(separatorOf(path));
  for (let index = parts.length - 1; index >= 0; index--) if (parts[index] !== '') return parts[index];
  return '';
}

/** The folder part of the path, abbreviated to at most `max` characters where it can be. */
export function shortenFolderPath(path: string, max: number): string {
  const separator = separatorOf(path);
  let parts = path.split(separator);
  let prefix = '';
  if (separator === '/' && parts[0] === '') {
    prefix = '/';
    parts = parts.slice(1);
  }
  if (parts.length === 1) return prefix + parts[0];
  const folder = prefix + parts.slice(0, -1).join(separator);
  if (folder.length <= max) return folder;
  const nextToLast = parts[parts.length - 2];
  if (separator === '\\') return [parts[0], parts[1], '...', nextToLast].join('\\');
  return prefix + [parts[0], '...', nextToLast].join('/');
}

/** The folder the path lies in ("/" for a file at the top); "" for a bare name. */
export function folderOfPath(path: string): string {
  const separator = separatorOf(path);
  const trimmed = path.endsWith(separator) ? path.slice(0, -1) : path;
  const last = trimmed.lastIndexOf(separator);
  if (last < 0) return '';
  return last === 0 ? separator : trimmed.slice(0, last);
}
