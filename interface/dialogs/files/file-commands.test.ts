import { when } from 'mobx';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { fakeHost } from '../../core/testing/fake-host';
import { change, id, record, storeWith } from '../../core/testing/fixtures';
import { TEXT } from '../../core/texts';
import { calls, dialogAnswers, files, installFilesHost } from '../testing/files-host';
import { CloseCurrentFileCommand, ClearRecentFilesCommand, NewFileCommand, OpenFileCommand } from './file-commands';
import { toast } from '../../views/kit/toast';
import { FILES_TEXT } from './texts';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));
vi.mock('../../views/kit/toast', () => ({ toast: vi.fn() }));

const DOC = [record('b', 'root', 'a1'), record('a', 'root', 'a0'), record('a1', 'a', 'a0')];

/** Runs a command as the command manager does, and waits for its end. */
async function run(store: RootStore, command: { canExecute(s: RootStore): boolean; execute(s: RootStore): unknown }) {
  if (!command.canExecute(store)) return;
  await command.execute(store);
}

const open = (path?: string) => new OpenFileCommand('OpenFileWithMouse', path === undefined ? undefined : { path });
const recent = (store: RootStore) => store.configuration.get('recentFiles');

/** The toasts shown, as title and text. */
const failures = () => vi.mocked(toast).mock.calls.map(([options]) => `${options.title}: ${options.description}`);

beforeEach(() => {
  installFilesHost();
  vi.mocked(toast).mockClear();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('New', () => {
  it('closes the document, then writes "[]" through the atomic write and installs it', async () => {
    const store = storeWith(DOC, '/docs/old.qvn');
    store.ui.selectedItem(id('a'));
    dialogAnswers.push('/docs/new.qvn');
    await run(store, new NewFileCommand('NewFileWithMouse'));
    expect(files.get('/docs/new.qvn')).toBe('[]');
    expect(calls.map((call) => call.cmd)).toEqual(['plugin:dialog|save', 'atomic_write']);
    expect(calls[0].args).toEqual({ title: 'New Document', filters: [{ name: 'Quorvane files', extensions: ['qvn'] }], defaultPath: '/docs' });
    expect(store.file.currentFile).toBe('/docs/new.qvn');
    expect(store.pool.items).toHaveLength(0);
    expect(store.ui.context).toBe('none');
    expect(recent(store)[0]).toBe('/docs/new.qvn');
  });

  it('leaves the files screen when the dialog is cancelled, and when the write fails', async () => {
    const store = storeWith(DOC, '/docs/old.qvn');
    dialogAnswers.push(null);
    await run(store, new NewFileCommand('NewFileWithMouse'));
    expect(store.ui.context).toBe('nofile');
    expect(files.size).toBe(0);

    fakeHost.overrides.set('atomic_write', () => {
      throw 'Failed to write /ro/new.qvn: Permission denied (os error 13)';
    });
    dialogAnswers.push('/ro/new.qvn');
    await expect(run(store, new NewFileCommand('NewFileWithMouse'))).rejects.toBe('Failed to write /ro/new.qvn: Permission denied (os error 13)');
    expect(store.ui.context).toBe('nofile');
    expect(recent(store)).toEqual([]);
    expect(failures()).toEqual([`${FILES_TEXT.createFailed}: Failed to write /ro/new.qvn: Permission denied (os error 13)`]);
  });
});

describe('Open', () => {
  it('loads the chosen file and selects and opens the first root item in key order', async () => {
    files.set('/docs/plan.qvn', JSON.stringify(DOC));
    const store = storeWith([], null);
    dialogAnswers.push('/docs/plan.qvn');
    await run(store, open());
    expect(calls[0]).toEqual({
      cmd: 'plugin:dialog|open',
      args: { title: 'Open Document', filters: [{ name: 'Quorvane files', extensions: ['qvn'] }], multiple: false, directory: false },
    });
    expect(store.file.currentFile).toBe('/docs/plan.qvn');
    expect(store.pool.items).toHaveLength(3);
    expect([...store.ui.selection]).toEqual([id('a')]);
    expect(store.columns.allColumns.map((column) => column.columnId)).toEqual(['root', id('a')]);
    expect(store.transactions.canUndo).toBe(false);
  });

  it('starts the dialogs in the folder of the last document when none is open', async () => {
    const store = storeWith([], null);
    await store.configuration.fetchConfig();
    store.configuration.addRecentFile('/work/notes/last.qvn');
    dialogAnswers.push(null, null);
    await run(store, open());
    await run(store, new NewFileCommand('NewFileWithMouse'));
    expect(calls.map((call) => [call.cmd, call.args.defaultPath])).toEqual([
      ['plugin:dialog|open', '/work/notes'],
      ['plugin:dialog|save', '/work/notes'],
    ]);
  });

  it('opens records that lack keys or hold them with another type, with the defaults, and saves all eight keys', async () => {
    const loose = { text: 'loose' };
    const odd = { ...record('b'), parent_id: 5, text: ['x'], finished: 'yes', position: null, updatedAt: 7 };
    files.set('/docs/repair.qvn', JSON.stringify([record('a'), loose, odd]));
    const store = storeWith([], null);
    await run(store, open('/docs/repair.qvn'));
    expect(store.file.currentFile).toBe('/docs/repair.qvn');
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual(['loose', '', 'a']);
    expect(JSON.parse(store.pool.poolToJSON()).slice(1)).toEqual([
      { id: '', parent_id: 'root', position: '', text: 'loose', finished: false, finishedAt: null, createdAt: null, updatedAt: null },
      { ...record('b'), parent_id: 'root', position: '', text: '', finished: false, updatedAt: 7 },
    ]);
  });

  it('opens "[]" as an empty document with nothing selected', async () => {
    files.set('/docs/empty.qvn', '[]');
    const store = storeWith([], null);
    await run(store, open('/docs/empty.qvn'));
    expect(store.file.currentFile).toBe('/docs/empty.qvn');
    expect(store.ui.context).toBe('none');
  });

  it.each([
    ['a missing file', null, 'Failed to read /docs/x.qvn: No such file or directory (os error 2)'],
    ['text that is not JSON', '{oops', TEXT.documentNotJson],
    ['JSON that is not an array', '{"id":"x"}', TEXT.documentNotArray],
    ['an array of other things', '[1, 2]', TEXT.documentInvalidElement(0)],
    ['a record among things that are not', JSON.stringify([record('a'), 7]), TEXT.documentInvalidElement(1)],
    ["another program's records", JSON.stringify([{ name: 'x', version: 2 }]), TEXT.documentHoldsNoItem],
  ])('refuses %s and leaves the open document as it was', async (_name, text, reason) => {
    if (text !== null) files.set('/docs/x.qvn', text);
    const store = storeWith(DOC, '/docs/old.qvn');
    await store.configuration.fetchConfig();
    store.configuration.addRecentFile('/docs/old.qvn');
    store.ui.selectedItem(id('b'));
    change(store, (s) => s.pool.getItemById(id('b'))!.updateText('edited'));
    await expect(run(store, open('/docs/x.qvn'))).rejects.toBeDefined();
    expect(failures()).toHaveLength(1);
    expect(failures()[0].startsWith(`${FILES_TEXT.openFailed}: ${reason}`)).toBe(true);
    expect(store.file.currentFile).toBe('/docs/old.qvn');
    expect(store.pool.items).toHaveLength(3);
    expect([...store.ui.selection]).toEqual([id('b')]);
    expect(store.transactions.canUndo).toBe(true);
    expect(recent(store)).toEqual(['/docs/old.qvn']);
  });

  it('a cancelled open dialog leaves no document open', async () => {
    const store = storeWith(DOC, '/docs/old.qvn');
    dialogAnswers.push(null);
    await run(store, open());
    expect(store.file.currentFile).toBeNull();
    expect(store.pool.items).toHaveLength(0);
  });

  it('keeps ten recent files, newest first, moving a reopened path to the top', async () => {
    const store = storeWith([], null);
    for (let n = 1; n <= 11; n++) {
      files.set(`/d/${n}.qvn`, '[]');
      await run(store, open(`/d/${n}.qvn`));
    }
    expect(recent(store)).toEqual([11, 10, 9, 8, 7, 6, 5, 4, 3, 2].map((n) => `/d/${n}.qvn`));
    await run(store, open('/d/5.qvn'));
    expect(recent(store).slice(0, 3)).toEqual(['/d/5.qvn', '/d/11.qvn', '/d/10.qvn']);
    expect(recent(store)).toHaveLength(10);
  });

  it('runs opens one after another, the last one staying open', async () => {
    files.set('/d/1.qvn', JSON.stringify([record('a')]));
    files.set('/d/2.qvn', JSON.stringify([record('b')]));
    const store = storeWith([], null);
    const first = open('/d/1.qvn').execute(store);
    const second = open('/d/2.qvn').execute(store);
    await Promise.all([first, second]);
    expect(store.file.currentFile).toBe('/d/2.qvn');
    expect(store.pool.items.map((item) => item.id)).toEqual([id('b')]);
    expect(recent(store)).toEqual(['/d/2.qvn', '/d/1.qvn']);
  });
});

describe('Close and the clearing step', () => {
  it('empties the pool and both stacks, keeps the selection, and shows the files screen', async () => {
    const store = storeWith(DOC);
    store.ui.selectedItem(id('a1'));
    change(store, (s) => s.pool.getItemById(id('a'))!.updateText('x'));
    store.transactions.undo();
    change(store, (s) => s.pool.getItemById(id('b'))!.updateText('y'));
    store.transactions.undo();
    expect(store.transactions.canRedo).toBe(true);
    await run(store, new CloseCurrentFileCommand('CloseCurrentFileWithKeyboard'));
    expect(store.ui.context).toBe('nofile');
    expect(store.pool.items).toHaveLength(0);
    expect(store.transactions.canUndo || store.transactions.canRedo).toBe(false);
    expect([...store.ui.selection]).toEqual([id('a1')]);
    expect(store.columns.columnsCache.size).toBe(1);
  });

  it.each([
    ['Close', () => new CloseCurrentFileCommand('CloseCurrentFileWithKeyboard')],
    ['New', () => new NewFileCommand('NewFileWithKeyboard')],
    ['Open', () => open()],
  ])('%s writes a pending edit to the old file first, and the new document stays untouched', async (_name, make) => {
    vi.useFakeTimers();
    fakeHost.native = true;
    files.set('/docs/other.qvn', '[]');
    const store = storeWith(DOC, '/docs/old.qvn');
    change(store, (s) => s.pool.getItemById(id('a'))!.updateText('late edit'));
    dialogAnswers.push(_name === 'New' ? '/docs/fresh.qvn' : '/docs/other.qvn');
    await vi.advanceTimersByTimeAsync(100);
    await run(store, make());
    expect(fakeHost.writes[0].filePath).toBe('/docs/old.qvn');
    expect(JSON.parse(fakeHost.writes[0].content).find((r: { id: string }) => r.id === id('a')).text).toBe('late edit');
    const writes = fakeHost.writes.length;
    await vi.advanceTimersByTimeAsync(2000);
    expect(fakeHost.writes).toHaveLength(writes);
  });

  /** A store whose last edit the host refuses to write, until `accept` is called. */
  function unsavedStore() {
    vi.useFakeTimers();
    fakeHost.native = true;
    let full = true;
    fakeHost.overrides.set('atomic_write', (args) => {
      if (full) throw 'Unable to write to temporary file: No space left on device (os error 28)';
      files.set(args.filePath as string, args.content as string);
      fakeHost.writes.push({ filePath: args.filePath as string, content: args.content as string });
      return args.lastSeen === undefined ? null : { stamp: 'written', keptCopy: null };
    });
    const store = storeWith(DOC, '/full/old.qvn');
    change(store, (s) => s.pool.getItemById(id('a'))!.updateText('unsaved'));
    return { store, accept: () => (full = false) };
  }

  const asked = (store: RootStore) => when(() => store.file.unsavedQuestion.asked !== null);
  const oldText = () => JSON.parse(files.get('/full/old.qvn') ?? '[]').find((r: { id: string }) => r.id === id('a'))?.text;

  it.each([
    ['Close', () => new CloseCurrentFileCommand('CloseCurrentFileWithKeyboard')],
    ['New', () => new NewFileCommand('NewFileWithKeyboard')],
    ['Open by path', () => open('/docs/other.qvn')],
  ])('%s asks before giving up a document it cannot write: kept, it stays with its edit and history', async (_name, make) => {
    const { store } = unsavedStore();
    files.set('/docs/other.qvn', '[]');
    const done = run(store, make());
    await asked(store);
    expect(store.file.unsavedQuestion.asked).toEqual({
      path: '/full/old.qvn',
      error: 'Unable to write to temporary file: No space left on device (os error 28)',
    });
    expect(calls.map((call) => call.cmd)).toEqual([]);
    store.file.unsavedQuestion.answer('keep');
    await done;
    expect(store.file.currentFile).toBe('/full/old.qvn');
    expect(store.pool.getItemById(id('a'))!.text).toBe('unsaved');
    expect(store.transactions.canUndo).toBe(true);
    expect(store.ui.context).toBe('none');
  });

  it('writes again when asked to, asking again while it still fails, then goes on', async () => {
    const { store, accept } = unsavedStore();
    files.set('/docs/other.qvn', JSON.stringify([record('o')]));
    const done = run(store, open('/docs/other.qvn'));
    await asked(store);
    store.file.unsavedQuestion.answer('write');
    await asked(store);
    accept();
    store.file.unsavedQuestion.answer('write');
    await done;
    expect(oldText()).toBe('unsaved');
    expect(store.file.currentFile).toBe('/docs/other.qvn');
  });

  it('lets the changes go when they are discarded, and writes nothing more of them', async () => {
    const { store, accept } = unsavedStore();
    files.set('/docs/other.qvn', JSON.stringify([record('o')]));
    const done = run(store, open('/docs/other.qvn'));
    await asked(store);
    accept();
    store.file.unsavedQuestion.answer('discard');
    await done;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(store.file.currentFile).toBe('/docs/other.qvn');
    expect(fakeHost.writes).toEqual([]);
    expect(oldText()).toBeUndefined();
  });
});

describe('context checks and recent files', () => {
  it('offers New and Open only without a modal or an edit, Close whenever a file is open', () => {
    const store = storeWith(DOC);
    store.ui.setEditingItemId(id('a'));
    expect(new NewFileCommand('NewFileWithKeyboard').canExecute(store)).toBe(false);
    expect(open('/x.qvn').canExecute(store)).toBe(false);
    expect(new CloseCurrentFileCommand('CloseCurrentFileWithMouse').canExecute(store)).toBe(true);
    store.ui.setEditingItemId(null);
    store.ui.setSettingsDialog({ isOpen: true });
    expect(open('/x.qvn').canExecute(store)).toBe(false);
    store.ui.setSettingsDialog({ isOpen: false });
    expect(open('/x.qvn').canExecute(store)).toBe(true);
  });

  it('clears the recent list only when it holds something', async () => {
    const store = storeWith([], null);
    await store.configuration.fetchConfig();
    const command = new ClearRecentFilesCommand('ClearRecentFiles');
    command.execute(store);
    expect(fakeHost.setCalls).toEqual([]);
    store.configuration.addRecentFile('/a.qvn');
    command.execute(store);
    expect(recent(store)).toEqual([]);
    expect(fakeHost.setCalls.at(-1)).toEqual({ key: 'recentFiles', value: { value: [] } });
  });
});
