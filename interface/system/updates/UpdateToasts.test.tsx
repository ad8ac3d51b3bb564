import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeToast, toast, ToastProvider } from '../../views/kit';
import { CheckForUpdatesCommand } from './check-for-updates-command';
import { UPDATE_DOWNLOAD_EVENT, UpdateChecker, type UpdatePorts } from './update-checker';
import { updateTarget } from './update-target';
import { UpdateToasts } from './UpdateToasts';
import { UpdateCheckerContext } from './useUpdateChecker';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

/** The host as the checker sees it: commands answered by the test, events pushed by it. */
function fakePorts() {
  const calls: { cmd: string; args?: Record<string, unknown> }[] = [];
  const answers = new Map<string, (args?: Record<string, unknown>) => unknown>();
  const pending = new Map<string, { resolve: (v: unknown) => void; reject: (e: unknown) => void }>();
  let handler: ((e: { payload: unknown }) => void) | undefined;
  const unlisten = vi.fn(async () => undefined);
  const ports: UpdatePorts = {
    invoke: async <T,>(cmd: string, args?: Record<string, unknown>) => {
      calls.push({ cmd, args });
      const answer = answers.get(cmd);
      if (answer) return answer(args) as T;
      return new Promise<T>((resolve, reject) => pending.set(cmd, { resolve: resolve as (v: unknown) => void, reject }));
    },
    listen: async <T,>(event: string, h: (e: { payload: T }) => void) => {
      expect(event).toBe(UPDATE_DOWNLOAD_EVENT);
      handler = h as (e: { payload: unknown }) => void;
      return unlisten;
    },
    platform: () => 'linux',
    arch: () => 'x86_64',
    toast,
    openUrl: vi.fn(async () => undefined),
    later: (run, ms) => void setTimeout(run, ms),
  };
  return {
    ports,
    calls,
    unlisten,
    answer: (cmd: string, fn: (args?: Record<string, unknown>) => unknown) => answers.set(cmd, fn),
    settle: async (cmd: string, outcome: { value?: unknown; error?: unknown }) => {
      const call = pending.get(cmd)!;
      pending.delete(cmd);
      await act(async () => ('error' in outcome ? call.reject(outcome.error) : call.resolve(outcome.value)));
    },
    push: (event: string) => act(() => handler?.({ payload: { event } })),
    names: () => calls.map((c) => c.cmd),
  };
}

const newer = { version: '0.9.0', date: null, body: 'notes', available: true };
const none = { version: '', date: null, body: null, available: false };

let host: ReturnType<typeof fakePorts>;
let checker: UpdateChecker;

function mount() {
  return render(
    <StrictMode>
      <ToastProvider>
        <UpdateCheckerContext.Provider value={checker}>
          <UpdateToasts />
        </UpdateCheckerContext.Provider>
      </ToastProvider>
    </StrictMode>,
  );
}

const titles = () =>
  [...document.querySelectorAll('.kit-toast:not([data-ending-style]) .kit-toast__title')].map((t) => t.textContent);
const action = () => screen.getByRole('button', { name: /Install|Downloading|Installing|Restarting/ }) as HTMLButtonElement;
const settled = () => act(async () => undefined);

beforeEach(() => {
  host = fakePorts();
  checker = new UpdateChecker(host.ports, 'https://site.test/support/changelog');
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
});

afterEach(() => {
  act(() => closeToast());
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.__checkForUpdates;
});

describe('the update target', () => {
  it('is the package of this platform and machine', () => {
    expect(updateTarget('linux', 'x86_64')).toBe('linux-x86_64');
    expect(updateTarget('linux', 'aarch64')).toBe('linux-aarch64');
    expect(updateTarget('windows', 'x86_64')).toBe('windows-x86_64');
    expect(updateTarget('macos', 'arm64')).toBe('darwin-universal');
    expect(updateTarget(undefined, undefined)).toBe('darwin-universal');
  });
});

describe('the checks', () => {
  it('checks once per mount and offers a found update; a manual check offers it again', async () => {
    host.answer('check_for_update', () => newer);
    mount();
    await settled();
    expect(host.calls).toEqual([{ cmd: 'check_for_update', args: { target: 'linux-x86_64' } }]);
    expect(titles()).toEqual(['Update Available']);
    expect(screen.getByText('Version 0.9.0 is available. Update now to get the latest features and improvements.')).toBeTruthy();
    expect(action().textContent).toBe('Install & Restart');
    expect(action().disabled).toBe(false);
    await act(() => checker.checkForUpdates(true));
    expect(titles()).toEqual(['Update Available', 'Update Available']);
  });

  it('says "Up to Date" for 3 s only when the user asked', async () => {
    vi.useFakeTimers();
    host.answer('check_for_update', () => none);
    mount();
    await settled();
    expect(titles()).toEqual([]);
    window.__checkForUpdates = checker.checkForUpdates;
    await act(() => new CheckForUpdatesCommand('CheckForUpdatesWithKeyboard').execute());
    expect(titles()).toEqual(['Up to Date']);
    expect(screen.getByText('You are using the latest version of the application.')).toBeTruthy();
    act(() => vi.advanceTimersByTime(2_900));
    expect(titles()).toEqual(['Up to Date']);
    act(() => vi.advanceTimersByTime(200));
    expect(titles()).toEqual([]);
  });

  it('shows nothing when the check fails, manual or not', async () => {
    host.answer('check_for_update', () => Promise.reject('Error checking for updates: offline'));
    mount();
    await act(() => checker.checkForUpdates(true));
    expect(titles()).toEqual([]);
    expect(console.error).toHaveBeenCalledWith('Failed to check for updates:', 'Error checking for updates: offline');
  });

  it('without a mounted shell a manual check only warns', async () => {
    await new CheckForUpdatesCommand('CheckForUpdatesWithMouse').execute();
    expect(console.warn).toHaveBeenCalledWith('Update checker not initialized');
    expect(host.calls).toEqual([]);
  });
});

describe('the installation', () => {
  async function offered() {
    host.answer('check_for_update', () => newer);
    mount();
    await settled();
  }
  const phase = () => document.querySelector('.update-toast__phase')?.textContent;

  it('follows the download, then restarts 1 s after it succeeded', async () => {
    vi.useFakeTimers();
    await offered();
    await act(async () => fireEvent.click(action()));
    expect(host.names()).toEqual(['check_for_update', 'download_and_install_update']);
    expect([action().textContent, action().disabled, phase()]).toEqual(['Downloading update', true, 'Downloading update...']);
    expect(screen.getByRole('progressbar')).toBeTruthy();
    host.push('Started');
    host.push('Progress');
    expect(phase()).toBe('Downloading update...');
    host.push('Finished');
    expect([action().textContent, phase()]).toEqual(['Installing update', 'Installing update...']);

    await host.settle('download_and_install_update', { value: null });
    expect([action().textContent, phase()]).toEqual(['Restarting...', 'Update completed! ✓']);
    expect(screen.getByText('Restarting application...')).toBeTruthy();
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(host.unlisten).toHaveBeenCalledOnce();
    act(() => vi.advanceTimersByTime(999));
    expect(host.names()).not.toContain('plugin:process|restart');
    act(() => vi.advanceTimersByTime(1));
    expect(host.names()).toContain('plugin:process|restart');
  });

  it('returns to "Install & Restart" when the installation fails', async () => {
    await offered();
    await act(async () => fireEvent.click(action()));
    host.push('Finished');
    await host.settle('download_and_install_update', { error: 'Installation error: the signature does not match' });
    expect([action().textContent, action().disabled, phase()]).toEqual(['Install & Restart', false, undefined]);
    expect(host.unlisten).toHaveBeenCalledOnce();
    expect(console.error).toHaveBeenCalledWith('Failed to install update:', 'Installation error: the signature does not match');
    expect(console.warn).toHaveBeenCalledWith('Update installation failed - user will need to retry');
  });

  it('returns to idle when the restart is refused', async () => {
    vi.useFakeTimers();
    host.answer('download_and_install_update', () => null);
    host.answer('plugin:process|restart', () => Promise.reject('Command plugin:process|restart not allowed by ACL'));
    await offered();
    await act(async () => fireEvent.click(action()));
    await act(async () => vi.advanceTimersByTime(1_000));
    expect([checker.isInstalling, checker.updatePhase]).toEqual([false, 'downloading']);
    expect(console.error).toHaveBeenCalledWith('Failed to relaunch application:', 'Command plugin:process|restart not allowed by ACL');
  });
});

describe('the toasts', () => {
  it('link the changelog on update toasts only, and log a failed opening', async () => {
    await act(async () => void toast({ title: 'Failed to write: disk full', type: 'error' }));
    host.answer('check_for_update', () => newer);
    mount();
    await settled();
    const links = screen.getAllByRole('button', { name: "See what's new" });
    expect(links).toHaveLength(1);
    fireEvent.click(links[0]);
    expect(host.ports.openUrl).toHaveBeenCalledWith('https://site.test/support/changelog');
    vi.mocked(host.ports.openUrl).mockRejectedValueOnce('refused');
    await act(() => checker.handleOpenChangelog());
    expect(console.error).toHaveBeenCalledWith('Failed to open changelog URL:', 'refused');
  });
});
