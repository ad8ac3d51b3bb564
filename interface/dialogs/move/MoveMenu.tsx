// The move and restore picker: the document as a tree of destinations, with a
// search field that holds the keyboard.
import { observer } from 'mobx-react-lite';
import { runInAction } from 'mobx';
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { Dialog } from '../../views/kit/Dialog';
import { FontIcon } from '../../views/kit/FontIcon';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { SearchInput } from '../../views/kit/SearchInput';
import { runOnNextTurn } from '../shared/run-command';
import { listKey, stepHighlight } from '../shared/list-keys';
import { KeyHints } from '../shared/KeyHints';
import { StatusMark } from '../tree/StatusMark';
import { TreeList } from '../tree/TreeList';
import { TreeRow } from '../tree/TreeRow';
import type { TreeNode } from '../tree/tree-node';
import { buildDestinationTree, firstMatchIndex, searchDestinationTree } from './destination-tree';
import { pickerDescription } from './describe-items';
import { MoveToItemCommand, RestoreItemsCommand } from './move-commands';
import { MOVE_TEXT } from './texts';
import '../dialogs.css';

export const MoveMenu = observer(function MoveMenu() {
  const store = useRootStore();
  const ui = store.ui;
  const isOpen = ui.moveMenu.isOpen;
  const mode = ui.moveMenu.mode ?? 'move';
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  const [scrollRequest, setScrollRequest] = useState(0);
  const ids = mode === 'restore' ? [...ui.restoreItems] : [...ui.selection];

  // However the picker was closed, it opens again with an empty search.
  useEffect(() => {
    if (isOpen) return;
    setQuery('');
    setHighlight(0);
  }, [isOpen]);

  const rows = useMemo(
    () => (!isOpen ? [] : query.trim() === '' ? buildDestinationTree(store.pool, ids) : searchDestinationTree(store.pool, ids, query)),
    // The tree is taken when the picker opens and on every change of the search text.
    [isOpen, mode, query],
  );

  const close = () => {
    setQuery('');
    setHighlight(0);
    ui.setMoveMenu({ isOpen: false });
  };

  const choose = (row: TreeNode) => {
    close();
    if (mode === 'restore') {
      const items = [...ui.restoreItems];
      runOnNextTurn(store, () => new RestoreItemsCommand('RestoreItems', { items, destinationParentId: row.id }));
      runInAction(() => ui.restoreItems.clear());
    } else {
      runOnNextTurn(store, () => new MoveToItemCommand('MoveToItemWithCommandMenu', { targetItemId: row.id }));
    }
  };

  const search = (text: string) => {
    setQuery(text);
    const next = text.trim() === '' ? buildDestinationTree(store.pool, ids) : searchDestinationTree(store.pool, ids, text);
    setHighlight(firstMatchIndex(next, text));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const key = listKey(event);
    if (key === 'down' || key === 'up') {
      event.preventDefault();
      event.stopPropagation();
      setHighlight((index) => stepHighlight(index, key, rows.length));
      setScrollRequest((n) => n + 1);
    } else if (key === 'enter') {
      event.preventDefault();
      event.stopPropagation();
      const row = rows[highlight];
      if (row !== undefined) choose(row);
    } else if (key === 'escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  const restoring = mode === 'restore';
  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && close()} width="640px" height="600px" className="picker-dialog">
      <Header
        icon={restoring ? 'arrow-rotate-left' : 'arrow-right'}
        title={restoring ? MOVE_TEXT.restoreTitle : MOVE_TEXT.moveTitle}
        description={isOpen ? pickerDescription(store.pool, mode, ids) : undefined}
        onClose={close}
      />
      <SearchInput value={query} onValueChange={search} onKeyDown={onKeyDown} placeholder={MOVE_TEXT.searchPlaceholder} autoFocus />
      <TreeList
        rows={rows}
        highlightIndex={highlight}
        scrollRequest={scrollRequest}
        renderRow={(row, index) => (
          <TreeRow
            node={row}
            highlighted={index === highlight}
            topIcon="house"
            leading={row.item && <StatusMark item={row.item} />}
            trailing={index === highlight && <FontIcon name="chevron-right" className="tree-row__chevron" />}
            onPoint={() => setHighlight(index)}
            onChoose={() => choose(row)}
          />
        )}
      />
      <Footer>
        <KeyHints
          hints={[
            ['↑↓', MOVE_TEXT.navigate],
            ['↵', restoring ? MOVE_TEXT.restore : MOVE_TEXT.move],
            ['Esc', MOVE_TEXT.cancel],
          ]}
        />
      </Footer>
    </Dialog>
  );
});

