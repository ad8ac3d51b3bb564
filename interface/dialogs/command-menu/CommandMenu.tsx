// The command menu: one search field over the commands of the current mode,
// the tasks that match and the recent files, in one list driven by the keys.
import { observer } from 'mobx-react-lite';
import { useMemo, useState, type KeyboardEvent } from 'react';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { nextTurn } from '../../core/timings';
import { runViewCommand } from '../../views/commands';
import { Dialog } from '../../views/kit/Dialog';
import { Footer } from '../../views/kit/Footer';
import { EmptyState } from '../../views/kit/Layout';
import { SearchInput } from '../../views/kit/SearchInput';
import { KeyHints } from '../shared/KeyHints';
import { listKey, stepHighlight } from '../shared/list-keys';
import { NO_ITEMS, activeItemsSnapshot, taskCandidates } from '../shared/task-candidates';
import { COMMAND_MENU_ENTRIES } from './entries';
import { menuLayout } from './menu-layout';
import { commandMenuResults, type MenuResult } from './menu-results';
import { MenuList } from './MenuList';
import { CommandRow, RecentFileRow, TaskRow } from './rows';
import { COMMAND_MENU_TEXT as TEXT } from './texts';
import './command-menu.css';

/** Runs what a chosen row stands for, once the menu has closed. */
function runChosen(store: RootStore, row: MenuResult): void {
  nextTurn(() => {
    if (row.kind === 'command') row.entry.action(store);
    else if (row.kind === 'task') store.ui.selectedItem(row.item.id);
    else runViewCommand(store, 'OpenFileCommand', { path: row.path }, 'OpenFileWithMouse');
  });
}

export const CommandMenu = observer(function CommandMenu() {
  const store = useRootStore();
  const ui = store.ui;
  const isOpen = ui.commandMenu.isOpen;
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  const [scrollRequest, setScrollRequest] = useState(0);

  const appContext = ui.appContext;
  const itemCount = store.pool.items.length;
  const recentFiles = store.configuration.get('recentFiles');
  const blank = query.trim() === '';
  // Candidates are collected again when the menu opens, the query changes or items come and go.
  const activeItems = useMemo(() => (isOpen ? activeItemsSnapshot(store.pool) : NO_ITEMS), [isOpen, itemCount]);
  const candidates = useMemo(() => (blank ? [] : taskCandidates(activeItems, query)), [query, activeItems]);
  const results = useMemo(
    () =>
      commandMenuResults(query, {
        entries: COMMAND_MENU_ENTRIES,
        appContext,
        candidates,
        exists: (item) => store.pool.getItemById(item.id) === item,
        recentFiles,
      }),
    [query, appContext, candidates, recentFiles],
  );
  const rows = isOpen ? results.rows : [];
  const layout = useMemo(() => menuLayout(results), [results]);

  const close = () => {
    setQuery('');
    setHighlight(0);
    ui.setCommandMenu({ isOpen: false });
  };

  const choose = (row: MenuResult) => {
    close();
    runChosen(store, row);
  };

  const search = (text: string) => {
    setQuery(text);
    setHighlight(0);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const key = listKey(event);
    if (key === 'down' || key === 'up') {
      setHighlight((index) => stepHighlight(index, key, rows.length));
      setScrollRequest((n) => n + 1);
    } else if (key === 'enter') {
      const row = rows[highlight];
      if (row !== undefined) choose(row);
    } else if (key === 'escape') {
      close();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  };

  const render = (row: MenuResult) => {
    const props = { highlighted: row.index === highlight, onChoose: () => choose(row) };
    if (row.kind === 'command') return <CommandRow row={row} {...props} />;
    if (row.kind === 'task') return <TaskRow row={row} {...props} />;
    return <RecentFileRow row={row} {...props} />;
  };

  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && close()} width="640px" height="600px" className="command-menu">
      <SearchInput value={query} onValueChange={search} onKeyDown={onKeyDown} placeholder={TEXT.placeholder} />
      {rows.length === 0 ? (
        <div className="command-menu__list">
          <EmptyState message={TEXT.noResults} />
        </div>
      ) : (
        <MenuList layout={layout} highlight={highlight} scrollRequest={scrollRequest} renderRow={render} />
      )}
      <Footer>
        <div className="kit-footer__end">
          <KeyHints
            hints={[
              ['↑↓', TEXT.navigate],
              ['↵', TEXT.select],
              ['Esc', TEXT.close],
            ]}
          />
        </div>
      </Footer>
    </Dialog>
  );
});
