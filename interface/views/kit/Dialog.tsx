// Modal dialog frame: backdrop, a centred popup of the given size kept inside the window.
// Escape or a press outside asks the owner to close it; the owner keeps the open flag.

import { Dialog as BaseDialog } from '@base-ui/react/dialog';
import type { CSSProperties, KeyboardEventHandler, ReactNode } from 'react';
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
  children?: ReactNode;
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
  children,
}: DialogProps) {
  return (
    <BaseDialog.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <BaseDialog.Portal>
        {!hideBackdrop && <BaseDialog.Backdrop className="kit-dialog-backdrop" />}
        <BaseDialog.Popup
          className={['kit-dialog', 'popup', className].filter(Boolean).join(' ')}
          style={{ width, height, ...style }}
          onKeyDown={onKeyDown}
        >
          {children}
        </BaseDialog.Popup>
      </BaseDialog.Portal>
    </BaseDialog.Root>
  );
}
