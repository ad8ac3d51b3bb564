// The toast area: fixed in the window's top-right corner, above everything else. Each toast
// shows its title, description, a close button and, when it has one, its action button; a
// caller may draw the body of a toast itself.

import { Toast } from '@base-ui/react/toast';
import type { ReactNode } from 'react';
import { FontIcon } from './FontIcon';
import { CLOSE_LABEL } from './texts';
import './toast.css';

type ToastObject = ReturnType<typeof Toast.useToastManager>['toasts'][number];

export interface ToastAreaProps {
  /** Draws the body of a toast; the default draws its title and description. */
  renderBody?: (toast: ToastObject) => ReactNode;
}

function DefaultBody({ toast }: { toast: ToastObject }) {
  return (
    <>
      {toast.title !== undefined && <Toast.Title className="kit-toast__title" />}
      {toast.description !== undefined && <Toast.Description className="kit-toast__description" />}
    </>
  );
}

export function ToastArea({ renderBody }: ToastAreaProps) {
  const { toasts } = Toast.useToastManager();
  return (
    <Toast.Portal>
      <Toast.Viewport className="kit-toast-area">
        {toasts.map((toast) => (
          <Toast.Root key={toast.id} toast={toast} className="kit-toast popup">
            <Toast.Content className="kit-toast__content">
              {renderBody ? renderBody(toast) : <DefaultBody toast={toast} />}
              {toast.actionProps && (
                <div className="kit-toast__actions">
                  <Toast.Action className="kit-toast__action" />
                </div>
              )}
              <Toast.Close className="kit-toast__close" aria-label={CLOSE_LABEL}>
                <FontIcon name="xmark" fixedWidth />
              </Toast.Close>
            </Toast.Content>
          </Toast.Root>
        ))}
      </Toast.Viewport>
    </Toast.Portal>
  );
}
