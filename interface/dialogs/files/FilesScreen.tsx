// The screen shown while no document is open: create, open from a template,
// open a file, or reopen a recent one.
import { observer } from 'mobx-react-lite';
import { Fragment, useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { Button } from '../../views/kit/Button';
import { Header } from '../../views/kit/Header';
import { Label } from '../../views/kit/Typography';
import { runCommand } from '../shared/run-command';
import { listKey } from '../shared/list-keys';
import { FILES_FOCUS_DELAY_MS } from '../timings';
import { clampFilesHighlight, entryCommand, filesScreenEntries, moveFilesHighlight, type FilesScreenEntry } from './files-screen-entries';
import { fileNameFromPath, shortenFolderPath } from './paths';
import { FILES_TEXT, RECENT_FOLDER_MAX } from './texts';
import './files.css';

export interface FilesScreenProps {
  /** Shown under the panel: the application's version label. */
  footer?: ReactNode;
}

const ACTION_BUTTONS: Record<Exclude<FilesScreenEntry['kind'], 'recent-file'>, { icon: string; label: string }> = {
  'new-file': { icon: 'file', label: FILES_TEXT.newFile },
  'new-from-template': { icon: 'file-plus', label: FILES_TEXT.newFromTemplate },
  'open-file': { icon: 'folder-open', label: FILES_TEXT.openFile },
  'clear-recent': { icon: 'trash-can-list', label: FILES_TEXT.clearRecent },
};

function run(store: RootStore, entry: FilesScreenEntry): void {
  runCommand(store, entryCommand(entry));
}

export const FilesScreen = observer(function FilesScreen({ footer }: FilesScreenProps) {
  const store = useRootStore();
  const shown = store.file.currentFile === null;
  const templateOpen = store.ui.templateDialog.isOpen;
  // A dialog over the screen (the command menu) holds the keys until it closes.
  const onTop = store.ui.context === 'nofile';
  const entries = filesScreenEntries(store.configuration.get('recentFiles'));
  const [highlight, setHighlight] = useState<number | null>(null);
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (shown) setHighlight(null);
  }, [shown]);

  const clamped = clampFilesHighlight(highlight, entries.length);
  useEffect(() => {
    if (clamped !== highlight) setHighlight(clamped);
  }, [clamped, highlight]);

  useEffect(() => {
    if (!shown || templateOpen || !onTop) return;
    const timer = setTimeout(() => panel.current?.focus(), FILES_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [shown, templateOpen, onTop]);

  if (!shown || templateOpen) return null;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const key = listKey(event);
    if (key !== 'down' && key !== 'up' && key !== 'enter') return;
    event.preventDefault();
    event.stopPropagation();
    if (key === 'enter') {
      if (clamped !== null) run(store, entries[clamped]);
    } else {
      setHighlight(moveFilesHighlight(clamped, key, entries.length));
    }
  };

  const entryButton = (entry: FilesScreenEntry, index: number) => {
    const recent = entry.kind === 'recent-file';
    const { icon, label } = recent ? { icon: 'file-text', label: null } : ACTION_BUTTONS[entry.kind];
    return (
      <Button
        size="compact"
        variant="ghost"
        icon={icon}
        tabIndex={-1}
        className="files-screen__entry"
        data-highlighted={index === clamped || undefined}
        data-entry={entry.kind}
        onClick={() => run(store, entry)}
      >
        {recent ? (
          <span className="files-screen__recent">
            <span className="files-screen__name">{fileNameFromPath(entry.path)}</span>
            <span className="files-screen__folder">{shortenFolderPath(entry.path, RECENT_FOLDER_MAX)}</span>
          </span>
        ) : (
          label
        )}
      </Button>
    );
  };

  return (
    <div className="files-screen">
      <div ref={panel} className="files-screen__panel popup" tabIndex={-1} onKeyDown={onKeyDown} onMouseDown={() => panel.current?.focus()}>
        <Header icon="files" title={FILES_TEXT.title} description={FILES_TEXT.description} />
        <div className="files-screen__body">
          <Label>{FILES_TEXT.actions}</Label>
          {entries.map((entry, index) => (
            <Fragment key={entry.kind === 'recent-file' ? `recent:${entry.path}` : entry.kind}>
              {entryButton(entry, index)}
              {entry.kind === 'clear-recent' && <Label>{FILES_TEXT.recentFiles}</Label>}
            </Fragment>
          ))}
        </div>
      </div>
      {footer}
    </div>
  );
});
