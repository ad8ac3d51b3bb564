import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { closeToast, toast } from './toast';
import { ToastArea } from './ToastArea';
import { ToastProvider } from './ToastProvider';

vi.mock('../../core/host', () => ({ hostPlatform: () => 'linux', invoke: vi.fn() }));

afterEach(() => {
  act(() => closeToast());
  cleanup();
  vi.useRealTimers();
});

const mountArea = () =>
  render(
    <ToastProvider>
      <ToastArea />
    </ToastProvider>,
  );

const shownTitles = () =>
  [...document.querySelectorAll('.kit-toast:not([data-limited]):not([data-ending-style]) .kit-toast__title')].map((t) => t.textContent);

describe('toast()', () => {
  it('shows a toast asked for by plain code before the area mounted', () => {
    toast({ title: 'Save failed', description: 'Failed to write: disk full' });
    mountArea();
    expect(shownTitles()).toEqual(['Save failed']);
    expect(screen.getByText('Failed to write: disk full')).toBeTruthy();
  });

  it('shows at most three, newest first', () => {
    mountArea();
    act(() => {
      for (const title of ['1', '2', '3', '4']) toast({ title, timeout: 0 });
    });
    expect(shownTitles()).toEqual(['4', '3', '2']);
  });

  it('closes by itself after 5 s unless its timeout is 0', () => {
    vi.useFakeTimers();
    mountArea();
    act(() => {
      toast({ title: 'brief' });
      toast({ title: 'stays', timeout: 0 });
    });
    act(() => vi.advanceTimersByTime(4_900));
    expect(shownTitles()).toEqual(['stays', 'brief']);
    act(() => vi.advanceTimersByTime(200));
    expect(shownTitles()).toEqual(['stays']);
  });

  it('runs its action and closes with its close button', () => {
    const onClick = vi.fn();
    mountArea();
    act(() => {
      toast({ title: 'Update Available', timeout: 0, actionProps: { children: 'Install & Restart', onClick } });
    });
    fireEvent.click(screen.getByRole('button', { name: 'Install & Restart' }));
    expect(onClick).toHaveBeenCalledOnce();
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Close' })));
    expect(shownTitles()).toEqual([]);
  });
});
