// The trash menu: everything in the trash as a tree with check boxes; the
// checked items are restored through the picker, or the whole trash is
// emptied after a confirmation.
import { observer } from 'mobx-react-lite';
import { runInAction } from 'mobx';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { nextTurn } from '../../core/timings';
import { Button } from '../../views/kit/Button';
import { ConfirmDialog } from '../../views/kit/ConfirmDialog';
import { Dialog } from '../../views/kit/Dialog';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { EmptyState } from '../../views/kit/Layout';
import { runOnNextTurn } from '../shared/run-command';
import { listKey, stepHighlight } from '../shared/list-keys';
import { TrashCheckbox } from '../tree/TrashCheckbox';
import { TreeList } from '../tree/TreeList';
import { TreeRow } from '../tree/TreeRow';
import type { TreeNode } from '../tree/tree-node';
import { emptyTrashHint, isEmptyTrashKey } from './empty-trash-keys';
import { EmptyTrashCommand } from './trash-commands';
import { buildTrashTree, isShownChecked, isUnderChecked, toggleChecked } from './trash-tree';
import { TRASH_TEXT } from './texts';
import '../dialogs.css';

interface SavedState {
  checked: string[];
  highlight: number;
}

export const TrashMenu = observer(function TrashMenu() {
  const store = useRootStore();
  const { ui, pool } = store;
  const isOpen = ui.trashMenu.isOpen;
  const [checked, setChecked] = useState<string[]>([]);
  const [highlight, setHighlight] = useState(0);
  const [scrollRequest, setScrollRequest] = useState(0);
  const [confirming, setConfirming] = useState(false);
  // Checks and highlight kept while the confirmation is open.
  const saved = useRef<SavedState | null>(null);

  useEffect(() => {
    if (!isOpen) return;
    const back = saved.current;
    saved.current = null;
    setChecked(back?.checked ?? []);
    setHighlight(back?.highlight ?? 0);
  }, [isOpen]);

  // The tree is taken when the menu opens.
  const rows = useMemo(() => (isOpen ? buildTrashTree(pool) : []), [isOpen, pool]);
  const hasItems = rows.length > 1;

  const close = () => {
    setChecked([]);
    ui.setTrashMenu({ isOpen: false });
  };

  const toggle = (row: TreeNode) => setChecked((current) => toggleChecked(pool, row, current));

  const restore = () => {
    if (checked.length === 0) return;
    const ids = [...checked];
    close();
    nextTurn(() =>
      runInAction(() => {
        ui.restoreItems.replace(ids);
        ui.setMoveMenu({ isOpen: true, mode: 'restore' });
      }),
    );
  };

  const askToEmpty = () => {
    saved.current = { checked: [...checked], highlight };
    close();
    setConfirming(true);
    ui.setConfirmDialog({ isOpen: true });
  };

  const endConfirmation = () => {
    setConfirming(false);
    ui.setConfirmDialog({ isOpen: false });
  };

  const confirm = () => {
    saved.current = null;
    endConfirmation();
    runOnNextTurn(store, () => new EmptyTrashCommand('EmptyTrash'));
  };

  const cancel = () => {
    endConfirmation();
    ui.setTrashMenu({ isOpen: true });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (isEmptyTrashKey(event)) {
      event.preventDefault();
      event.stopPropagation();
      if (hasItems) askToEmpty();
      return;
    }
    const key = listKey(event);
    if (key === null) return;
    event.preventDefault();
    event.stopPropagation();
    if (key === 'down' || key === 'up') {
      setHighlight((index) => stepHighlight(index, key, rows.length));
      setScrollRequest((n) => n + 1);
    } else if (key === 'space') {
      const row = rows[highlight];
      if (row !== undefined) toggle(row);
    } else if (key === 'enter') {
      restore();
    } else {
      close();
    }
  };

  return (
    <>
      <Dialog open={isOpen} onOpenChange={(open) => !open && close()} width="640px" height="600px" className="trash-dialog" onKeyDown={onKeyDown}>
        <Header icon="trash" title={TRASH_TEXT.trash} description={TRASH_TEXT.description} onClose={close} />
        {hasItems ? (
          <TreeList
            rows={rows}
            highlightIndex={highlight}
            scrollRequest={scrollRequest}
            renderRow={(row, index) => (
              <TreeRow
                node={row}
                highlighted={index === highlight}
                topIcon="trash"
                leading={
                  <TrashCheckbox
                    checked={isShownChecked(pool, row, checked)}
                    disabled={isUnderChecked(pool, row, checked)}
                    onToggle={() => toggle(row)}
                  />
                }
                onPoint={() => setHighlight(index)}
                onChoose={() => toggle(row)}
              />
            )}
          />
        ) : (
          <div className="trash-dialog__empty">
            <EmptyState icon="trash" message={TRASH_TEXT.isEmpty} />
          </div>
        )}
        <Footer>
          {hasItems && (
            <Button variant="danger" size="compact" icon="trash" kbd={emptyTrashHint()} onClick={askToEmpty}>
              {TRASH_TEXT.emptyTrash}
            </Button>
          )}
          <div className="kit-footer__end">
            <Button variant="secondary" size="compact" kbd="escape" onClick={close}>
              {TRASH_TEXT.cancel}
            </Button>
            {hasItems && (
              <Button variant="primary" size="compact" icon="arrow-rotate-left" kbd="enter" disabled={checked.length === 0} onClick={restore}>
                {TRASH_TEXT.restoreSelected}
              </Button>
            )}
          </div>
        </Footer>
      </Dialog>
      <ConfirmDialog
        open={confirming && ui.confirmDialog.isOpen}
        onOpenChange={() => undefined}
        title={TRASH_TEXT.emptyTrash}
        message={TRASH_TEXT.confirmMessage}
        icon="trash"
        confirmText={TRASH_TEXT.emptyTrash}
        cancelText={TRASH_TEXT.cancel}
        onConfirm={confirm}
        onCancel={cancel}
        variant="danger"
      />
    </>
  );
});
