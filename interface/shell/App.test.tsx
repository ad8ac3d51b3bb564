import { act, cleanup, render, type RenderResult } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventBus } from '../core/event-bus';
import { fakeHost } from '../core/testing/fake-host';
import { id, record } from '../core/testing/fixtures';
import { defaultSettings } from '../core/settings-schema';
import { correctionZoom } from './dpiCorrection';
import { App, createAppStore } from './App';
import { StartRoot } from './StartRoot';

vi.mock('../core/host', () => import('../core/testing/fake-host'));

const calls: string[] = [];

// The shell's code is loaded on first use; loaded here first, the waits below wait for behaviour, not for its transform.
beforeAll(() => import('./AppShell'));

beforeEach(() => {
  fakeHost.reset();
  calls.length = 0;
  fakeHost.overrides.set('show_window', () => (calls.push('show_window'), null));
  fakeHost.overrides.set('get_startup_file', () => null);
  fakeHost.overrides.set('plugin:window|scale_factor', () => 1);
  fakeHost.overrides.set('plugin:app|version', () => '0.8.5');
});

afterEach(cleanup);

describe('start-up', () => {
  it('shows the window at once, once, and draws nothing until the settings are loaded', async () => {
    let finishLoading = () => {};
    fakeHost.overrides.set('plugin:store|load', () => new Promise<null>((resolve) => (finishLoading = () => resolve(null))));
    const store = createAppStore();
    const view = render(<StartRoot load={async () => () => <App rootStore={store} />} />);
    expect(calls).toEqual(['show_window']);
    expect(view.container.innerHTML).toBe('');
    await act(async () => finishLoading());
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    expect(calls).toEqual(['show_window']);
  });

  it('shows a failed save with the host text', async () => {
    const view = render(<App rootStore={createAppStore()} />);
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    act(() => eventBus.emit('saveFailed', { filePath: '/docs/a.qvn', error: 'Failed to write /docs/a.qvn: No space left on device' }));
    await vi.waitFor(() => expect(document.body.textContent).toContain('Failed to write /docs/a.qvn: No space left on device'));
  });

  it('names where the version another program saved was kept', async () => {
    const view = render(<App rootStore={createAppStore()} />);
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    act(() => eventBus.emit('keptOtherVersion', { filePath: '/docs/a.qvn', keptCopy: '/docs/a (changed on disk 2026-12-18 10-04).qvn' }));
    await vi.waitFor(() => expect(document.body.textContent).toContain('The file was changed by another program'));
    expect(document.body.textContent).toContain('Its version is kept beside yours as “a (changed on disk 2026-12-18 10-04).qvn”.');
  });

  it('asks what becomes of a document that could not be saved: Enter writes again, Escape keeps it, a button discards', async () => {
    const store = createAppStore();
    const view = render(<App rootStore={store} />);
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    const question = store.file.unsavedQuestion;
    const dialog = () => (document.querySelector('.kit-confirm__message')?.closest('[role=dialog]') ?? null) as HTMLElement | null;
    const answers: string[] = [];
    for (const give of ['Enter', 'Escape', 'Discard Changes']) {
      let answered!: Promise<number>;
      act(() => void (answered = question.ask({ path: '/full/plan.qvn', error: 'No space left on device (os error 28)' }).then((a) => answers.push(a))));
      await vi.waitFor(() => expect(dialog()).not.toBeNull());
      expect(dialog()!.textContent).toContain('The last changes to “plan.qvn” could not be saved: No space left on device (os error 28)');
      expect(store.ui.context).toBe('dialog-confirm');
      await act(async () => {
        if (give.startsWith('Discard')) [...dialog()!.querySelectorAll('button')].find((b) => b.textContent === give)!.click();
        else dialog()!.dispatchEvent(new KeyboardEvent('keydown', { key: give, bubbles: true }));
      });
      await answered;
      await vi.waitFor(() => expect(dialog()).toBeNull());
    }
    expect(answers).toEqual(['write', 'keep', 'discard']);
    expect(store.ui.context).toBe('nofile');
  });

  it('tells the user that a password the keyring cannot keep lasts for this session only', async () => {
    const printing = defaultSettings().printing;
    printing.mqtt.auth = { username: 'alice', password: 'old-secret' };
    fakeHost.settings.set('printing', { value: printing });
    fakeHost.secretsUnavailable = 'Failed to store the secret in the Secret Service: no keyring';
    render(<App rootStore={createAppStore()} />);
    await vi.waitFor(() => expect(document.body.textContent).toContain('The MQTT password is kept for this session only'));
    expect(document.body.textContent).toContain('The system keyring could not store it: Failed to store the secret in the Secret Service: no keyring');
    expect(document.body.textContent).not.toContain('old-secret');
  });
});

describe('the start-up document', () => {
  const children = (count: number) => [
    record('top', 'root', 'a0'),
    ...Array.from({ length: count }, (_, n) => record(`c${n}z`, 'top', `a${n.toString(36).padStart(3, '0')}`)),
  ];
  const rowsIn = (view: RenderResult, column: number) =>
    view.container.querySelectorAll('.column')[column]?.querySelectorAll('.item-container').length ?? 0;

  it('is opened before anything is drawn in place of the files screen', async () => {
    let answer = (_text: string) => {};
    fakeHost.overrides.set('get_startup_file', () => '/docs/start.qvn');
    fakeHost.overrides.set('plugin:fs|read_text_file', () => new Promise<string>((resolve) => (answer = resolve)));
    const view = render(<App rootStore={createAppStore()} />);
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(view.container.querySelector('.files-screen__entry')).toBeNull();
    await act(async () => answer(JSON.stringify(children(3))));
    await vi.waitFor(() => expect(rowsIn(view, 1)).toBe(3));
  });

  it('leaves the files screen once none was given', async () => {
    const view = render(<App rootStore={createAppStore()} />);
    await vi.waitFor(() => expect(view.container.querySelector('.files-screen__entry')).not.toBeNull());
  });

  it('draws a long column a window at a time, and at once the rows up to the selection', async () => {
    fakeHost.overrides.set('get_startup_file', () => '/docs/start.qvn');
    fakeHost.overrides.set('plugin:fs|read_text_file', () => JSON.stringify([...children(300), record('other', 'root', 'a1')]));
    const store = createAppStore();
    const view = render(<App rootStore={store} />);
    await vi.waitFor(() => expect(rowsIn(view, 1)).toBeGreaterThan(0));
    expect(rowsIn(view, 1)).toBeLessThan(100);
    await vi.waitFor(() => expect(rowsIn(view, 1)).toBe(300), { timeout: 20000 });
    // Rows far from the view (all but the first here, where nothing is laid out) keep their box and draw nothing.
    const box = () => view.container.querySelector(`.item-container[data-id="${id('c200z')}"]`)!;
    await vi.waitFor(() => expect(box().childElementCount).toBe(0));
    const empty = box();
    act(() => store.ui.selectedItem(id('c200z')));
    expect(box()).toBe(empty);
    expect(box().querySelector('.editor')).not.toBeNull();
    // Shown anew with row 250 selected: drawn in the column's first frame.
    act(() => store.ui.selectedItem(id('other')));
    act(() => store.ui.selectedItem(id('c250z')));
    expect(view.container.querySelector(`.item-container[data-id="${id('c250z')}"]`)).not.toBeNull();
    expect(rowsIn(view, 1)).toBeLessThan(300);
  }, 30000);
});

describe('zoom correction', () => {
  it.each([
    [2, 1, 0.5],
    [1, 1, null],
    [1.05, 1, null],
    [1.25, 1, 0.8],
    [0, 2, null],
  ])('scale %f against ratio %f gives %s', (scale, ratio, zoom) => {
    expect(correctionZoom(scale, ratio)).toBe(zoom);
  });
});
