// Modal dialog frame: backdrop, a centred popup of the given size kept inside the window.
// Escape or a press outside asks the owner to close it; the owner keeps the open flag.
// The focus moves in as the popup is drawn, stays inside while it is open and leaves
// it as it closes, so the keys go back to the outline.

import { Dialog as BaseDialog } from '@base-ui/react/dialog';
import { useLayoutEffect, useRef, type CSSProperties, type KeyboardEventHandler, type ReactNode, type RefObject } from 'react';
import './dialog.css';

export interface DialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  width?: string;
  height?: string;
  style?: CSSProperties;
  className?: string;
  hideBackdrop?: boolean;
  onKeyDown?: KeyboardEventHandler<HTMLDivElement>;
  /** Takes the focus as the dialog opens; without it, the first text field does, else the dialog itself. */
  initialFocus?: RefObject<HTMLElement | null>;
  children?: ReactNode;
}

const TEXT_FIELD = 'input:not([type=hidden]):not([disabled]):not([tabindex="-1"]), textarea:not([disabled])';

/**
 * Focuses as the popup's content is drawn, in the same turn as the key that opened it:
 * a key typed right after that one reaches the dialog, never the page under it. It finds
 * the popup through an element of its own, whose ref is set before this effect runs
 * (the popup's own ref is set only after its children's effects).
 */
function FocusOnOpen({ target }: { target?: RefObject<HTMLElement | null> }) {
  const anchor = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const popup = anchor.current?.parentElement;
    const element = target?.current ?? popup?.querySelector<HTMLElement>(TEXT_FIELD) ?? popup;
    element?.focus({ preventScroll: true });
  }, []);
  return <span ref={anchor} hidden />;
}

export function Dialog({
  open,
  onOpenChange,
  width = '860px',
  height = '560px',
  style,
  className,
  hideBackdrop = false,
  onKeyDown,
  initialFocus,
  children,
}: DialogProps) {
  const popup = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (open) return;
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && popup.current?.contains(focused)) focused.blur();
  }, [open]);

  return (
    <BaseDialog.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <BaseDialog.Portal>
        {!hideBackdrop && <BaseDialog.Backdrop className="kit-dialog-backdrop" />}
        <BaseDialog.Popup
          ref={popup}
          className={['kit-dialog', 'popup', className].filter(Boolean).join(' ')}
          style={{ '--kit-dialog-width': width, height, ...style } as CSSProperties}
          onKeyDown={onKeyDown}
          initialFocus={false}
          finalFocus={false}
        >
          {children}
          <FocusOnOpen target={initialFocus} />
        </BaseDialog.Popup>
      </BaseDialog.Portal>
    </BaseDialog.Root>
  );
}
