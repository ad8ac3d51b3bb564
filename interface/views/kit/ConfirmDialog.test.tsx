import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConfirmDialog } from './ConfirmDialog';

vi.mock('../../core/host', () => ({ hostPlatform: () => 'linux', invoke: vi.fn() }));

afterEach(cleanup);

function renderDialog() {
  const calls: string[] = [];
  render(
    <ConfirmDialog
      open
      onOpenChange={(open) => calls.push(`open:${open}`)}
      title="Empty Trash"
      message="Sure?"
      confirmText="Empty Trash"
      variant="danger"
      onConfirm={() => calls.push('confirm')}
      onCancel={() => calls.push('cancel')}
    />,
  );
  return calls;
}

const popup = () => screen.getByRole('dialog');

describe('ConfirmDialog', () => {
  it.each([
    ['Enter', ['confirm', 'open:false']],
    ['Escape', ['cancel', 'open:false']],
  ])('%s answers %j once and is consumed', (key, expected) => {
    const calls = renderDialog();
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    const seenByWindow = vi.fn();
    window.addEventListener('keydown', seenByWindow);
    popup().dispatchEvent(event);
    window.removeEventListener('keydown', seenByWindow);
    expect(calls).toEqual(expected);
    expect(event.defaultPrevented).toBe(true);
    expect(seenByWindow).not.toHaveBeenCalled();
  });

  it('opens with the focus on its message: Enter there confirms, Shift+Enter does nothing', () => {
    const calls = renderDialog();
    expect(document.activeElement).toBe(screen.getByText('Sure?').closest('.kit-confirm__message'));
    const shifted = new KeyboardEvent('keydown', { key: 'Enter', shiftKey: true, bubbles: true, cancelable: true });
    document.activeElement!.dispatchEvent(shifted);
    expect([calls, shifted.defaultPrevented]).toEqual([[], true]);
  });

  it('leaves Enter to a focused button: on Cancel it does not confirm', () => {
    const calls = renderDialog();
    const cancel = screen.getByRole('button', { name: 'Cancel' });
    cancel.focus();
    const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    cancel.dispatchEvent(event);
    expect([calls, event.defaultPrevented]).toEqual([[], false]);
  });

  it.each([
    ['the cancel button', () => screen.getByRole('button', { name: 'Cancel' })],
    ['the close button', () => screen.getByRole('button', { name: 'Close' })],
  ])('%s cancels', (_, button) => {
    const calls = renderDialog();
    fireEvent.click(button());
    expect(calls).toEqual(['cancel', 'open:false']);
  });

  it('the confirm button confirms and shows the given text', () => {
    const calls = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Empty Trash' }));
    expect(calls).toEqual(['confirm', 'open:false']);
  });

  it('answers again after it is closed and opened anew', () => {
    const calls: string[] = [];
    const dialog = (open: boolean) => (
      <ConfirmDialog open={open} onOpenChange={() => {}} title="T" message="M" onConfirm={() => calls.push('confirm')} />
    );
    const { rerender } = render(dialog(true));
    fireEvent.keyDown(popup(), { key: 'Enter' });
    fireEvent.keyDown(popup(), { key: 'Enter' });
    rerender(dialog(false));
    rerender(dialog(true));
    fireEvent.keyDown(popup(), { key: 'Enter' });
    expect(calls).toEqual(['confirm', 'confirm']);
  });

  it('shows nothing while closed', () => {
    render(<ConfirmDialog open={false} onOpenChange={() => {}} title="T" message="M" onConfirm={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
