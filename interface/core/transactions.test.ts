import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AsyncCommand, Command } from './command';
import { eventBus } from './event-bus';
import type { RootStore } from './root-store';
import { fakeHost } from './testing/fake-host';
import { change, id, record, storeWith } from './testing/fixtures';
import { SAVE_DELAY_MS, SAVE_RETRY_MS } from './timings';

vi.mock('./host', () => import('./testing/fake-host'));

type Work = (store: RootStore) => void;

class Edit extends Command<Work> {
  canExecute(): boolean {
    return true;
  }
  execute(store: RootStore): void {
    this.params!(store);
  }
}

class SlowEdit extends AsyncCommand<(store: RootStore) => Promise<void>> {
  canExecute(): boolean {
    return true;
  }
  execute(store: RootStore): Promise<void> {
    return this.params!(store);
  }
}

class Undo extends Command {
  override inTransaction = false;
  canExecute(store: RootStore): boolean {
    return store.transactions.canUndo;
  }
  execute(store: RootStore): void {
    store.transactions.undo();
  }
}

const text = (store: RootStore, name: string) => store.pool.getItemById(id(name))?.text;
const setText = (name: string, value: string): Work => (store) => store.pool.getItemById(id(name))!.updateText(value);

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => (resolve = r));
  return { promise, resolve };
}

let info: ReturnType<typeof vi.spyOn>;
let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] });
  info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
  error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('commits', () => {
  it('refuses a transaction that recorded nothing, then runs the next command normally', () => {
    const store = storeWith([record('a')]);
    expect(() => store.commands.executeCommand(new Edit('SelectAllWithKeyboard', () => undefined))).toThrow(
      'No operations to commit, trigger: SelectAllWithKeyboard',
    );
    expect(store.transactions.transactionType).toBe('none');
    expect(store.transactions.currentTransaction).toBeNull();
    store.commands.executeCommand(new Edit('ChangeTextWithKeyboard', setText('a', 'next')));
    expect(store.transactions.undoStack.map((t) => t.trigger)).toEqual(['ChangeTextWithKeyboard']);
  });

  it('discards a cancelled transaction: changes stay, nothing is pushed or saved', () => {
    fakeHost.native = true;
    const store = storeWith([record('a'), record('b', 'root', 'a1')]);
    change(store, setText('a', 'one'));
    store.transactions.undo();
    vi.runAllTimers();
    store.commands.executeCommand(
      new Edit('TrashFinishedItems', (s) => {
        setText('b', 'changed')(s);
        s.transactions.cancelCurrentTransactionFromExecution();
      }),
    );
    expect(text(store, 'b')).toBe('changed');
    expect(store.transactions.undoStack.length).toBe(0);
    expect(store.transactions.redoStack.length).toBe(1);
    expect(store.transactions.saveTimeout).toBeNull();
    expect(store.transactions.cancelCurrentTransaction).toBe(false);
  });

  it('logs each commit once its after-state is known', async () => {
    const store = storeWith([record('a')]);
    store.ui.selectedItem(id('a'));
    store.commands.executeCommand(new Edit('ChangeTextWithKeyboard', setText('a', 'x')), 'ItemEditor.endEdit');
    expect(info).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(0);
    expect(info).toHaveBeenCalledWith('transaction', {
      trigger: 'ChangeTextWithKeyboard',
      operations: [expect.objectContaining({ property: 'text' }), expect.objectContaining({ property: 'updatedAt' })],
      transactionType: 'transaction',
      source: 'ItemEditor.endEdit',
      before: { selection: [id('a')], path: [id('a')], editingItemId: null, caretPosition: null },
      after: { selection: [id('a')], path: [id('a')], editingItemId: null, caretPosition: null },
    });
  });
});

describe('undo and redo', () => {
  it('moves transactions between the stacks', () => {
    const store = storeWith([record('a')]);
    const { undoStack, redoStack } = store.transactions;
    change(store, setText('a', 'one'));
    change(store, setText('a', 'two'));
    store.transactions.undo();
    store.transactions.undo();
    expect(text(store, 'a')).toBe('a');
    expect([undoStack.length, redoStack.length]).toEqual([0, 2]);
    store.transactions.redo();
    expect(text(store, 'a')).toBe('one');
    expect([undoStack.length, redoStack.length]).toEqual([1, 1]);
    change(store, setText('a', 'three'));
    expect([undoStack.length, redoStack.length]).toEqual([2, 0]);
    expect(store.pool.getItemById(id('a'))!.updatedAt).toEqual(expect.any(Date));
    store.transactions.undo();
    store.transactions.undo();
    expect(store.pool.getItemById(id('a'))!.updatedAt).toBe('2025-01-01T00:00:00.000Z');
  });

  it('undoes an addition and restores the state from before it; redo adds it back anew and restores the state before the undo', () => {
    const store = storeWith([record('p'), record('c', 'p')]);
    store.ui.selectedItem(id('c'));
    store.commands.executeCommand(
      new Edit('CreateItemWithKeyboard', (s) => {
        s.pool.addItem({ id: id('n'), parent_id: 'root', position: 'a1', text: 'new' });
        s.ui.selectedItem(id('n'));
      }),
    );
    const created = store.pool.getItemById(id('n'))!.createdAt as Date;
    store.transactions.undo();
    expect(store.pool.getItemById(id('n'))).toBeUndefined();
    expect(store.ui.selection.slice()).toEqual([id('c')]);
    expect(store.ui.path.slice()).toEqual([id('p'), id('c')]);
    vi.advanceTimersByTime(1000);
    store.transactions.redo();
    const again = store.pool.getItemById(id('n'))!;
    expect(again.text).toBe('new');
    expect((again.createdAt as Date).getTime()).toBeGreaterThan(created.getTime());
    expect(store.ui.selection.slice()).toEqual([id('n')]);
  });

  it('reopens the editor where the caret was, or ends editing when the item is gone', () => {
    const store = storeWith([record('a'), record('b', 'root', 'a1')]);
    const caret = eventBus.on('getCaretPosition', ({ callback }) => callback(3));
    const events: string[] = [];
    const offStart = eventBus.on('startEditing', ({ itemId, trigger }) => events.push(`start ${itemId} ${trigger}`));
    const offCaret = eventBus.on('setCaretPosition', ({ itemId, position }) => events.push(`caret ${itemId} ${position}`));
    try {
      store.ui.setEditingItemId(id('a'));
      change(store, setText('a', 'typed'));
      store.ui.setEditingItemId(null);
      store.transactions.undo();
      vi.runAllTimers();
      expect(events).toEqual([`start ${id('a')} UNDO_REDO`, `caret ${id('a')} 3`]);
      expect(store.ui.editingItemId).toBe(id('a'));

      events.length = 0;
      store.transactions.stateManager.restore({ selection: [], path: [], editingItemId: id('gone'), caretPosition: 1 });
      vi.runAllTimers();
      expect(events).toEqual([]);
      expect(store.ui.editingItemId).toBeNull();
    } finally {
      caret();
      offStart();
      offCaret();
    }
  });

  it('stops at a failed inverse step: the error reaches the caller and the state is not restored', () => {
    const store = storeWith([record('a')]);
    change(store, (s) => s.pool.addItem({ id: id('n'), parent_id: 'root', position: 'a1' }));
    store.transactions.transaction(
      () => {
        store.pool.removeItemById(id('n'));
        store.transactions.cancelCurrentTransactionFromExecution();
      },
      'Test',
    );
    store.ui.selectedItem(id('a'));
    expect(() => store.transactions.undo()).toThrow(`Item with id ${id('n')} not found`);
    expect(store.transactions.canUndo).toBe(false);
    expect(store.transactions.canRedo).toBe(false);
    expect(store.transactions.transactionType).toBe('none');
    expect(store.ui.selection.slice()).toEqual([id('a')]);
  });

  it.each([
    ['2 columns shown, 3 fit', 1050, ['p1'], 0],
    ['7 columns shown, 2 fit, a path of 6', 700, ['p1', 'p2', 'p3', 'p4', 'p5', 'p6'], 5],
  ])('restores the column offset: %s', (_name, width, path, offset) => {
    const store = storeWith();
    store.ui.setContainerSize(width, 600);
    const ids = path.map(id);
    store.transactions.stateManager.restore({ selection: [ids.at(-1)!], path: ids, editingItemId: null, caretPosition: null });
    expect(store.ui.columnOffset).toBe(offset);
  });
});

describe('turns', () => {
  it('queues commands, undo included, behind an open asynchronous transaction', async () => {
    const store = storeWith([record('a'), record('b', 'root', 'a1')]);
    const gate = deferred();
    const order: string[] = [];
    store.commands.executeCommand(
      new SlowEdit('PasteWithKeyboard', async (s) => {
        setText('a', 'pasted')(s);
        await gate.promise;
        order.push('paste');
      }),
    );
    store.commands.executeCommand(new Edit('ToggleFinishedWithKeyboard', (s) => (order.push('toggle'), s.pool.getItemById(id('b'))!.toggleFinished())));
    store.commands.executeCommand(new Undo('UndoWithKeyboard'));
    expect(order).toEqual([]);
    expect(() => store.transactions.transaction(() => setText('b', 'direct')(store), 'StackSyncStatus')).toThrow(
      'A transaction is already open, trigger: PasteWithKeyboard',
    );
    const direct = store.transactions.transactionWhenIdle(() => setText('b', 'later')(store), 'StackSyncStatus');
    gate.resolve();
    await direct;
    expect(order).toEqual(['paste', 'toggle']);
    const triggers = store.transactions.undoStack.map((t) => t.trigger);
    expect(triggers).toEqual(['PasteWithKeyboard', 'StackSyncStatus']);
    expect(store.transactions.undoStack[0].operations.map((o) => o.itemId)).toEqual([id('a'), id('a')]);
    expect(store.pool.getItemById(id('b'))!.finished).toBe(false);
    expect(text(store, 'b')).toBe('later');
  });

  it('writes the failure of an asynchronous transaction to the console', async () => {
    const store = storeWith([record('a')]);
    store.commands.executeCommand(
      new SlowEdit('PasteWithKeyboard', async () => {
        throw new Error('clipboard unavailable');
      }),
    );
    await vi.waitFor(() =>
      expect(error).toHaveBeenCalledWith("Erreur lors de l'exécution de la commande asynchrone en transaction:", new Error('clipboard unavailable')),
    );
    expect(store.transactions.transactionType).toBe('none');
  });
});

describe('the automatic save', () => {
  it('writes once, 500 ms after the last of ten commits made 100 ms apart', async () => {
    fakeHost.native = true;
    const store = storeWith([record('a')], '/docs/plan.qvn');
    for (let n = 0; n < 10; n++) {
      change(store, setText('a', `t${n}`));
      vi.advanceTimersByTime(100);
    }
    expect(fakeHost.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(399);
    expect(fakeHost.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(fakeHost.writes).toEqual([{ filePath: '/docs/plan.qvn', content: store.pool.poolToJSON() }]);
    expect(store.file.lastUpdateDate).toEqual(expect.any(Date));
  });

  it('never saves in a plain browser page', () => {
    const store = storeWith([record('a')]);
    change(store, setText('a', 'x'));
    expect(store.transactions.saveTimeout).toBeNull();
  });

  it('leaves an opened document untouched until the user changes something', async () => {
    fakeHost.native = true;
    const store = storeWith([record('a')]);
    store.transactions.transaction(() => store.pool.clear(), 'clearPool', 'file');
    store.pool.JSONToPool(JSON.stringify([record('b')]));
    await vi.advanceTimersByTimeAsync(2000);
    expect(fakeHost.writes).toEqual([]);
    expect(store.transactions.canUndo).toBe(false);
    change(store, setText('b', 'edited'));
    await vi.advanceTimersByTimeAsync(500);
    expect(fakeHost.writes).toHaveLength(1);
  });

  it('commits an empty "file" transaction without error and pushes nothing', () => {
    const store = storeWith();
    expect(store.transactions.transaction(() => store.pool.clear(), 'clearPool', 'file')).toMatchObject({ operations: [] });
    expect(store.transactions.canUndo).toBe(false);
  });

  it('reports a failed save with the host\'s text and keeps the document', async () => {
    fakeHost.native = true;
    fakeHost.overrides.set('atomic_write', () => {
      throw 'Parent directory does not exist: /gone';
    });
    const store = storeWith([record('a')], '/gone/plan.qvn');
    const failures: unknown[] = [];
    const off = eventBus.on('saveFailed', (failure) => failures.push(failure));
    try {
      change(store, setText('a', 'unsaved'));
      await vi.advanceTimersByTimeAsync(500);
      expect(failures).toEqual([{ filePath: '/gone/plan.qvn', error: 'Parent directory does not exist: /gone' }]);
      expect(error).toHaveBeenCalledWith('execute: failed to save file /gone/plan.qvn: Parent directory does not exist: /gone');
      expect(error).toHaveBeenCalledWith('Error during command execution:', 'Parent directory does not exist: /gone');
      expect(store.file.lastUpdateDate).toBeNull();
      expect(text(store, 'a')).toBe('unsaved');
    } finally {
      off();
    }
  });

  it('hands a pending save over to a caller that waits for the write', async () => {
    fakeHost.native = true;
    const store = storeWith([record('a')]);
    change(store, setText('a', 'x'));
    await store.transactions.flushSave();
    expect(fakeHost.writes).toHaveLength(1);
    expect(store.transactions.saveTimeout).toBeNull();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fakeHost.writes).toHaveLength(1);
  });

  it('waits for a save that is still being written, and answers its result', async () => {
    fakeHost.native = true;
    const store = storeWith([record('a')]);
    for (const outcome of ['written', 'refused']) {
      let release!: () => void;
      const held = new Promise<void>((resolve) => (release = resolve));
      fakeHost.overrides.set('atomic_write', async () => {
        await held;
        if (outcome === 'refused') throw 'Unable to write to temporary file: No space left on device';
        return null;
      });
      change(store, setText('a', outcome));
      await vi.advanceTimersByTimeAsync(500);
      expect(store.transactions.saveTimeout).toBeNull();
      let answer: boolean | undefined;
      const flushed = store.transactions.flushSave().then((written) => (answer = written));
      await vi.advanceTimersByTimeAsync(100);
      expect(answer).toBeUndefined();
      release();
      await flushed;
      expect(answer).toBe(outcome === 'written');
    }
  });
});

describe('a document whose save failed', () => {
  /** A host that refuses writes while `full` is set, as a full disk does. */
  function fullDisk() {
    const disk = { full: true, refusals: 0 };
    fakeHost.overrides.set('atomic_write', (args) => {
      if (disk.full) {
        disk.refusals++;
        throw 'Unable to write to temporary file: No space left on device (os error 28)';
      }
      fakeHost.writes.push({ filePath: args.filePath as string, content: args.content as string });
      return { stamp: `written ${fakeHost.writes.length}`, keptCopy: null };
    });
    return disk;
  }

  it('stays unsaved and is written again every few seconds until a write succeeds, with one toast', async () => {
    fakeHost.native = true;
    const disk = fullDisk();
    const store = storeWith([record('a')], '/full/plan.qvn');
    const failures: unknown[] = [];
    const off = eventBus.on('saveFailed', (failure) => failures.push(failure));
    try {
      change(store, setText('a', 'kept'));
      await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
      expect(disk.refusals).toBe(1);
      await vi.advanceTimersByTimeAsync(3 * SAVE_RETRY_MS);
      expect(disk.refusals).toBe(4);
      expect(failures).toHaveLength(1);
      expect(store.file.version?.unsaved).toBe(true);

      disk.full = false;
      await vi.advanceTimersByTimeAsync(SAVE_RETRY_MS);
      expect(fakeHost.writes.map((w) => JSON.parse(w.content)[0].text)).toEqual(['kept']);
      expect(store.file.version?.unsaved).toBe(false);
      await vi.advanceTimersByTimeAsync(10 * SAVE_RETRY_MS);
      expect(fakeHost.writes).toHaveLength(1);
    } finally {
      off();
    }
  });

  it('is written at the next commit, and a caller taking the save over hears whether it is written', async () => {
    fakeHost.native = true;
    const disk = fullDisk();
    const store = storeWith([record('a')], '/full/plan.qvn');
    change(store, setText('a', 'one'));
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    // Nothing is scheduled between the failure and the retry, yet the file lacks the edit.
    expect(await store.transactions.flushSave()).toBe(false);
    expect(disk.refusals).toBe(2);

    disk.full = false;
    change(store, setText('a', 'two'));
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
    expect(JSON.parse(fakeHost.writes[0].content)[0].text).toBe('two');
    expect(await store.transactions.flushSave()).toBe(true);
    expect(fakeHost.writes).toHaveLength(1);
  });

  it('hands the host the stamp of the file as last read or written, and tells of a kept copy', async () => {
    fakeHost.native = true;
    const seen: unknown[] = [];
    fakeHost.overrides.set('atomic_write', (args) => {
      seen.push(args.lastSeen);
      return { stamp: `written ${seen.length}`, keptCopy: seen.length === 2 ? '/docs/plan (changed on disk 2026-12-18 10-04).qvn' : null };
    });
    const store = storeWith([record('a')], null);
    store.file.open('/docs/plan.qvn', 'as read');
    const kept: unknown[] = [];
    const off = eventBus.on('keptOtherVersion', (notice) => kept.push(notice));
    try {
      for (const value of ['x', 'y', 'z']) {
        change(store, setText('a', value));
        await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS);
      }
      expect(seen).toEqual(['as read', 'written 1', 'written 2']);
      expect(kept).toEqual([{ filePath: '/docs/plan.qvn', keptCopy: '/docs/plan (changed on disk 2026-12-18 10-04).qvn' }]);
    } finally {
      off();
    }
  });
});
