// The rows of the command menu: a command with its key caps, a task with its
// status mark, a recent file with its name over its path.
import { observer } from 'mobx-react-lite';
import { shownText } from '../../core/shown-text';
import { isMacPlatform, platformKeys } from '../../input/platform';
import { ShortcutKeys } from '../../input/ShortcutKeys';
import { FontIcon } from '../../views/kit/FontIcon';
import { HighlightedText } from '../shared/HighlightedText';
import { StatusMark } from '../tree/StatusMark';
import type { CommandResult, MenuResult, RecentFileResult, TaskResult } from './menu-results';
import '../tree/tree.css';

interface RowProps<R extends MenuResult> {
  row: R;
  highlighted: boolean;
  onChoose: () => void;
}

function rowProps(row: MenuResult, highlighted: boolean, onChoose: () => void, label: string) {
  return {
    type: 'button' as const,
    tabIndex: -1,
    role: 'option',
    'aria-selected': highlighted,
    'aria-label': label,
    className: `command-menu__row command-menu__row--${row.kind}`,
    'data-index': row.index,
    'data-kind': row.kind,
    'data-highlighted': highlighted || undefined,
    onClick: onChoose,
  };
}

export function CommandRow({ row, highlighted, onChoose }: RowProps<CommandResult>) {
  const { entry } = row;
  const isMac = isMacPlatform();
  return (
    <button {...rowProps(row, highlighted, onChoose, entry.label)} data-entry={entry.id}>
      <span className="command-menu__icon">
        <FontIcon name={entry.icon} fixedWidth />
      </span>
      <span className="command-menu__label">
        <HighlightedText text={entry.label} ranges={row.ranges} />
      </span>
      {entry.keys !== null && <ShortcutKeys shortcut={platformKeys(entry.keys, isMac)} isMac={isMac} />}
    </button>
  );
}

export const TaskRow = observer(function TaskRow({ row, highlighted, onChoose }: RowProps<TaskResult>) {
  const { item } = row;
  return (
    <button {...rowProps(row, highlighted, onChoose, shownText(item.text))} data-id={item.id} data-finished={item.finished || undefined}>
      <StatusMark item={item} />
      <span className="command-menu__label command-menu__task-text">
        <HighlightedText text={item.text} ranges={row.ranges} />
      </span>
    </button>
  );
});

export function RecentFileRow({ row, highlighted, onChoose }: RowProps<RecentFileResult>) {
  return (
    <button {...rowProps(row, highlighted, onChoose, row.path)}>
      <span className="command-menu__icon">
        <FontIcon name="file-text" fixedWidth />
      </span>
      <span className="command-menu__file">
        <span className="command-menu__file-name">
          <HighlightedText text={row.fileName} ranges={row.fileNameRanges} />
        </span>
        <span className="command-menu__file-path">
          <HighlightedText text={row.path} ranges={row.pathRanges} />
        </span>
      </span>
    </button>
  );
}
