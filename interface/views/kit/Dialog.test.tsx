import { act, cleanup, render, screen } from '@testing-library/react';
import { useRef, type ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { Dialog } from './Dialog';
import { Header } from './Header';

afterEach(cleanup);

function Framed({ open, withField, withTarget }: { open: boolean; withField?: boolean; withTarget?: boolean }): ReactNode {
  const target = useRef<HTMLDivElement>(null);
  return (
    <Dialog open={open} onOpenChange={() => undefined} initialFocus={withTarget ? target : undefined}>
      <Header icon="cog" title="Frame" onClose={() => undefined} />
      <button type="button">First</button>
      {withField && <input aria-label="Field" />}
      <div ref={target} tabIndex={-1} data-testid="form" />
    </Dialog>
  );
}

describe('the dialog frame', () => {
  it.each([
    ['its first text field', { withField: true }, () => screen.getByLabelText('Field')],
    ['the dialog itself without one', {}, () => screen.getByRole('dialog')],
    ['the element it is given', { withField: true, withTarget: true }, () => screen.getByTestId('form')],
  ])('opens with the focus on %s, never on the close button, in the turn it opens', (_, props, focused) => {
    const outside = document.body.appendChild(document.createElement('button'));
    outside.focus();
    const { rerender } = render(<Framed open={false} {...props} />);
    act(() => rerender(<Framed open {...props} />));
    expect(document.activeElement).toBe(focused());
    outside.remove();
  });
});
