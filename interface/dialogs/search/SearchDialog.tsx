// The search dialog: the outline as a tree narrowed to the tasks that match,
// and a jump to the chosen one.
import { observer } from 'mobx-react-lite';
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { nextTurn } from '../../core/timings';
import { Dialog } from '../../views/kit/Dialog';
import { FontIcon } from '../../views/kit/FontIcon';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { SearchInput } from '../../views/kit/SearchInput';
import { KeyHints } from '../shared/KeyHints';
import { listKey, stepHighlight } from '../shared/list-keys';
import { StatusMark } from '../tree/StatusMark';
import { TreeList } from '../tree/TreeList';
import { TreeRow } from '../tree/TreeRow';
import type { TreeNode } from '../tree/tree-node';
import { NO_ITEMS, activeItemsSnapshot } from '../shared/task-candidates';
import { searchHighlight, searchTree } from './search-tree';
import { SEARCH_TEXT as TEXT } from './texts';
import '../dialogs.css';

export const SearchDialog = observer(function SearchDialog() {
  const store = useRootStore();
  const ui = store.ui;
  const isOpen = ui.searchDialog.isOpen;
  const [query, setQuery] = useState('');
  /** The row the keys or the pointer moved to; until then the query's own highlight. */
  const [moved, setMoved] = useState<number | null>(null);
  const [scrollRequest, setScrollRequest] = useState(0);
  const itemCount = store.pool.items.length;

  // However the dialog was closed, it opens again with an empty query.
  useEffect(() => {
    if (isOpen) return;
    setQuery('');
    setMoved(null);
  }, [isOpen]);

  const activeItems = useMemo(() => (isOpen ? activeItemsSnapshot(store.pool) : NO_ITEMS), [isOpen, itemCount]);
  const rows = useMemo(() => (isOpen ? searchTree(store.pool, query, activeItems) : []), [query, activeItems]);
  const highlight = moved ?? searchHighlight(rows, query);

  const close = () => {
    setQuery('');
    setMoved(null);
    ui.setSearchDialog({ isOpen: false });
  };

  const choose = (row: TreeNode) => {
    close();
    nextTurn(() => store.ui.selectedItem(row.id));
  };

  const search = (text: string) => {
    setQuery(text);
    setMoved(null);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const key = listKey(event);
    if (key === 'down' || key === 'up') {
      setMoved(stepHighlight(highlight, key, rows.length));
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

  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && close()} width="640px" height="600px" className="picker-dialog search-dialog">
      <Header icon="magnifying-glass" title={TEXT.title} description={TEXT.description} onClose={close} />
      <SearchInput value={query} onValueChange={search} onKeyDown={onKeyDown} placeholder={TEXT.placeholder} autoFocus />
      <TreeList
        rows={rows}
        highlightIndex={highlight}
        scrollRequest={scrollRequest}
        emptyText={query === '' ? TEXT.noTasksAvailable : TEXT.noTasksFound}
        renderRow={(row, index) => (
          <TreeRow
            node={row}
            highlighted={index === highlight}
            topIcon="house"
            leading={row.item && <StatusMark item={row.item} />}
            trailing={index === highlight && <FontIcon name="chevron-right" className="tree-row__chevron" />}
            onPoint={() => setMoved(index)}
            onChoose={() => choose(row)}
          />
        )}
      />
      <Footer>
        <div className="kit-footer__end">
          <KeyHints
            hints={[
              ['↑↓', TEXT.navigate],
              ['↵', TEXT.select],
              ['Esc', TEXT.cancel],
            ]}
          />
        </div>
      </Footer>
    </Dialog>
  );
});
