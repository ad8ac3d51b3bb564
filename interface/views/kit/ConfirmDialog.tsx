// A small dialog that asks to confirm an action. Enter confirms, unless a focused button
// takes it; Escape, the cancel button, the close button and a press outside cancel. The keys
// it acts on are consumed, and each opening is answered once, whichever way the answer
// arrives first. It opens with the focus on its message. A third answer may stand between
// the two buttons.

import { useEffect, useRef, type KeyboardEvent } from 'react';
import { Button, type ButtonVariant } from './Button';
import { Dialog } from './Dialog';
import { dialogEnter } from './dialogEnter';
import { Footer } from './Footer';
import { Header } from './Header';
import { CANCEL_TEXT, CONFIRM_TEXT } from './texts';
import { Text } from './Typography';

export interface ConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  message: string;
  icon?: string;
  confirmText?: string;
  cancelText?: string;
  onConfirm: () => void;
  onCancel?: () => void;
  variant?: 'default' | 'danger';
  /** A third answer, by its button only. */
  alternative?: { text: string; onSelect: () => void; variant?: ButtonVariant };
}

export function ConfirmDialog({
  open,
  onOpenChange,
  title,
  message,
  icon = 'triangle-exclamation',
  confirmText = CONFIRM_TEXT,
  cancelText = CANCEL_TEXT,
  onConfirm,
  onCancel,
  variant = 'default',
  alternative,
}: ConfirmDialogProps) {
  const answered = useRef(false);
  useEffect(() => {
    if (open) answered.current = false;
  }, [open]);
  const answer = (handler: (() => void) | undefined) => {
    if (answered.current) return;
    answered.current = true;
    handler?.();
    onOpenChange(false);
  };
  const confirm = () => answer(onConfirm);
  const cancel = () => answer(onCancel);
  const messageBox = useRef<HTMLDivElement>(null);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const enter = dialogEnter(event.nativeEvent);
    if (event.key !== 'Escape' && enter !== 'action' && enter !== 'nothing') return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Escape') cancel();
    else if (enter === 'action') confirm();
  };

  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next) cancel();
      }}
      width="480px"
      height="auto"
      onKeyDown={onKeyDown}
      initialFocus={messageBox}
    >
      <Header icon={icon} title={title} onClose={cancel} />
      <div ref={messageBox} className="kit-confirm__message" tabIndex={-1}>
        <Text>{message}</Text>
      </div>
      <Footer>
        <div className="kit-footer__end">
          <Button variant="ghost" onClick={cancel}>
            {cancelText}
          </Button>
          {alternative && (
            <Button variant={alternative.variant ?? 'default'} onClick={() => answer(alternative.onSelect)}>
              {alternative.text}
            </Button>
          )}
          <Button variant={variant === 'danger' ? 'danger' : 'primary'} onClick={confirm}>
            {confirmText}
          </Button>
        </div>
      </Footer>
    </Dialog>
  );
}
