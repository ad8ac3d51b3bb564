// What the command menu lists for a query: the commands of the mode under the
// menu, the matching tasks and the recent files, numbered with one running index.
import type { AppMode } from '../../core/contexts';
import type { Item } from '../../core/item';
import { fileNameFromPath } from '../files/paths';
import { rankEntries, type HighlightRange } from '../shared/text-match';
import type { CommandMenuEntry } from './entries';

export interface CommandResult {
  kind: 'command';
  index: number;
  entry: CommandMenuEntry;
  ranges: HighlightRange[];
}

export interface TaskResult {
  kind: 'task';
  index: number;
  item: Item;
  ranges: HighlightRange[];
}

export interface RecentFileResult {
  kind: 'recent-file';
  index: number;
  path: string;
  fileName: string;
  fileNameRanges: HighlightRange[];
  pathRanges: HighlightRange[];
}

export type MenuResult = CommandResult | TaskResult | RecentFileResult;

export interface MenuResults {
  commands: CommandResult[];
  tasks: TaskResult[];
  recentFiles: RecentFileResult[];
  /** Every row in list order; a row's `index` is its place here. */
  rows: MenuResult[];
  showTasksHeader: boolean;
  showRecentFilesHeader: boolean;
}

export interface MenuSources {
  entries: readonly CommandMenuEntry[];
  appContext: AppMode;
  /** The task candidates of the query, in the pool's recursive order. */
  candidates: readonly Item[];
  /** Whether a candidate's item still exists. */
  exists: (item: Item) => boolean;
  recentFiles: readonly string[];
}

export function commandMenuResults(query: string, sources: MenuSources): MenuResults {
  let next = 0;
  const available = sources.entries.filter((entry) => entry.contexts.includes(sources.appContext));
  const commands = rankEntries(available, (entry) => [entry.label], query).map(
    ({ entry, ranges }): CommandResult => ({ kind: 'command', index: next++, entry, ranges: ranges[0] }),
  );

  const blank = query.trim() === '';
  const tasks = blank
    ? []
    : rankEntries(sources.candidates.filter(sources.exists), (item) => [item.text], query).map(
        ({ entry, ranges }): TaskResult => ({ kind: 'task', index: next++, item: entry, ranges: ranges[0] }),
      );

  const files = sources.recentFiles.map((path) => ({ path, fileName: fileNameFromPath(path) }));
  const ranked = blank
    ? files.map((entry) => ({ entry, ranges: [[], []] as HighlightRange[][] }))
    : rankEntries(files, (file) => [file.fileName, file.path], query);
  const recentFiles = ranked.map(
    ({ entry, ranges }): RecentFileResult => ({
      kind: 'recent-file',
      index: next++,
      path: entry.path,
      fileName: entry.fileName,
      fileNameRanges: ranges[0],
      pathRanges: ranges[1],
    }),
  );

  return {
    commands,
    tasks,
    recentFiles,
    rows: [...commands, ...tasks, ...recentFiles],
    showTasksHeader: commands.length > 0,
    showRecentFilesHeader: commands.length > 0 || tasks.length > 0,
  };
}
