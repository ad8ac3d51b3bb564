// The files screen's entries and its highlight, which starts at none.
import type { Command } from '../../core/command';
import { ClearRecentFilesCommand, NewFileCommand, OpenFileCommand } from './file-commands';
import { OpenTemplateDialogCommand } from '../templates/template-commands';

export type FilesScreenEntry =
  | { kind: 'new-file' }
  | { kind: 'new-from-template' }
  | { kind: 'open-file' }
  | { kind: 'clear-recent' }
  | { kind: 'recent-file'; path: string };

export function filesScreenEntries(recentFiles: readonly string[]): FilesScreenEntry[] {
  const entries: FilesScreenEntry[] = [{ kind: 'new-file' }, { kind: 'new-from-template' }, { kind: 'open-file' }];
  if (recentFiles.length > 0) entries.push({ kind: 'clear-recent' });
  for (const path of recentFiles) entries.push({ kind: 'recent-file', path });
  return entries;
}

/** The command an entry runs. */
export function entryCommand(entry: FilesScreenEntry): Command<unknown> {
  switch (entry.kind) {
    case 'new-file':
      return new NewFileCommand('NewFileWithMouse');
    case 'new-from-template':
      return new OpenTemplateDialogCommand('OpenTemplateDialogWithMouse');
    case 'open-file':
      return new OpenFileCommand('OpenFileWithMouse');
    case 'clear-recent':
      return new ClearRecentFilesCommand('ClearRecentFiles');
    case 'recent-file':
      return new OpenFileCommand('OpenFileWithMouse', { path: entry.path });
  }
}

/** The highlight after an arrow or Tab press: the first press goes to the first entry. */
export function moveFilesHighlight(highlight: number | null, key: 'down' | 'up', count: number): number {
  if (highlight === null) return 0;
  const next = key === 'down' ? highlight + 1 : highlight - 1;
  return Math.min(Math.max(next, 0), count - 1);
}

/** A highlight past the end of a shortened list moves to its last entry. */
export function clampFilesHighlight(highlight: number | null, count: number): number | null {
  return highlight !== null && highlight >= count ? count - 1 : highlight;
}
