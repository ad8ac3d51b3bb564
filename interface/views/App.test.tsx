import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventBus } from '../core/event-bus';
import { fakeHost } from '../core/testing/fake-host';
import { RootStore } from '../core/root-store';
import { correctionZoom } from './shell/dpiCorrection';
import { App } from './App';

vi.mock('../core/host', () => import('../core/testing/fake-host'));

const calls: string[] = [];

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
  it('shows the window at once and draws nothing until the settings are loaded', async () => {
    let finishLoading = () => {};
    fakeHost.overrides.set('plugin:store|load', () => new Promise<null>((resolve) => (finishLoading = () => resolve(null))));
    const store = new RootStore();
    const view = render(<App rootStore={store} />);
    expect(calls).toEqual(['show_window']);
    expect(view.container.innerHTML).toBe('');
    await act(async () => finishLoading());
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    expect(calls).toEqual(['show_window', 'show_window']);
  });

  it('shows a failed save with the host text', async () => {
    const view = render(<App rootStore={new RootStore()} />);
    await vi.waitFor(() => expect(view.container.querySelector('.app-shell')).not.toBeNull());
    act(() => eventBus.emit('saveFailed', { filePath: '/docs/a.qvn', error: 'Failed to write /docs/a.qvn: No space left on device' }));
    await vi.waitFor(() => expect(document.body.textContent).toContain('Failed to write /docs/a.qvn: No space left on device'));
  });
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
