import { act, cleanup, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import { select } from '../../input/commands/testing/outline';
import { OpenStackDialogCommand, type OpenStackDialogParams } from '../commands/open-stack-dialog';
import type { StartStackResult } from '../remote/stack-client';
import { stackStoreFrom } from '../testing/store';
import { StackDialog } from './StackDialog';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const remote = vi.hoisted(() => ({
  answers: [] as ((result: StartStackResult) => void)[],
  opened: [] as string[],
}));

vi.mock('../remote/stack-client', () => ({
  startRemoteStack: () => new Promise<StartStackResult>((resolve) => remote.answers.push(resolve)),
  openStackEvents: (stackId: string) => {
    remote.opened.push(stackId);
    return { isClosedByBrowser: false, close: () => undefined };
  },
}));

configure({ asyncUtilTimeout: 5000 });

beforeEach(() => {
  fakeHost.reset();
  remote.answers.length = 0;
  remote.opened.length = 0;
});
afterEach(cleanup);

function openOn(text: string, params: OpenStackDialogParams = {}) {
  const { store, stack } = stackStoreFrom(text);
  render(
    <RootStoreProvider store={store}>
      <StackDialog />
    </RootStoreProvider>,
  );
  select(store, 'A1');
  act(() => store.commands.executeCommand(new OpenStackDialogCommand('OpenStackDialogWithKeyboard', params)));
  return { store, stack };
}

const enter = () => act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', cancelable: true })));
const escape = () => act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', cancelable: true })));
const launchButton = () => screen.getByText(/^Launch Stack \(/).closest('button') as HTMLButtonElement;

describe('the stack dialog', () => {
  it('launches a local stack on Enter, closing the dialog and keeping its timer for the runner', () => {
    const { store, stack } = openOn('A\n  A1\n  A2*\n  A3');
    expect(launchButton().textContent).toBe('Launch Stack (2 tasks)');
    act(() => stack.setTimer({ type: 'duration', minutes: 45 }));
    enter();
    expect(stack.localStack.tasks.map((task) => task.text)).toEqual(['A1', 'A3']);
    expect([store.ui.stackDialog, stack.configuration.timer]).toEqual([{ isOpen: false }, { type: 'duration', minutes: 45 }]);
  });

  it('opens with the focus on its form; Enter on a switch turned before launches with what it shows', async () => {
    const { store, stack } = openOn('A\n  A1\n  A2');
    expect(document.activeElement).toBe(document.querySelector('.stack-dialog__body'));
    const noSync = screen.getByText("Don't Sync Status").closest('.kit-settings-row')!.querySelector<HTMLElement>('[role=switch]')!;
    noSync.focus();
    fireEvent.click(noSync);
    const pressed = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    act(() => void noSync.dispatchEvent(pressed));
    expect([pressed.defaultPrevented, stack.configuration.syncFinishedStatus, stack.localStack.isRunning]).toEqual([true, false, true]);
    await act(() => stack.markTaskComplete(id('A1')));
    expect(store.pool.getItemById(id('A1'))!.finished).toBe(false);
  });

  it('opens in the mode its key asks for, for that opening only', () => {
    const { store, stack } = openOn('A\n  A1', { mode: 'remote' });
    expect(screen.getByText('Remote')).toBeTruthy();
    escape();
    expect(stack.configuration.mode).toBe('local');
    act(() => store.commands.executeCommand(new OpenStackDialogCommand('OpenStackDialogWithKeyboard')));
    expect(screen.getByText('Local')).toBeTruthy();
  });

  it('offers no launch for an empty column', () => {
    openOn('A\n  A1\nE', { parentId: id('E') });
    expect([launchButton().textContent, launchButton().disabled]).toEqual(['Launch Stack (0 tasks)', true]);
    expect(screen.getByText('No tasks match your filters')).toBeTruthy();
  });

  it('drops the answer of a remote launch closed before it came, and follows a stack that came in time', async () => {
    const { store, stack } = openOn('A\n  A1');
    await act(() => store.configuration.fetchConfig());
    act(() => stack.setMode('remote'));
    enter();
    expect(screen.getByText('Creating stack...')).toBeTruthy();
    escape();
    await act(async () => remote.answers[0]({ ok: true, stack: { id: 'late', data: { tasks: [] } } }));
    expect([store.ui.stackDialog.isOpen, remote.opened]).toEqual([false, []]);

    act(() => store.commands.executeCommand(new OpenStackDialogCommand('OpenStackDialogWithKeyboard')));
    expect(stack.configuration.mode).toBe('remote');
    enter();
    await act(async () => remote.answers[1]({ ok: true, stack: { id: 'on-time', data: { tasks: [{ id: id('A1'), text: '<b>A1</b>', finished: false }] } } }));
    await waitFor(() => expect(remote.opened).toEqual(['on-time']));
    expect(screen.getByText('Stack Running')).toBeTruthy();
    expect(screen.getByText('<b>A1</b>')).toBeTruthy();
  });

  it('shows a failed launch', async () => {
    const { stack } = openOn('A\n  A1');
    act(() => stack.setMode('remote'));
    enter();
    await act(async () => remote.answers[0]({ ok: false, error: 'Server error: 500 - boom' }));
    expect(screen.getByText('Stack Error')).toBeTruthy();
    expect(screen.getByText('Server error: 500 - boom')).toBeTruthy();
  });
});
