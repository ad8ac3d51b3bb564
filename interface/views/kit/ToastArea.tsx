// The toast area: fixed in the window's top-right corner, above everything else. Each toast
// shows its title, description, a close button and, when it has one, its action button; a
// caller may draw the body of a toast itself and give its action a live label and state.

import { Toast } from '@base-ui/react/toast';
import type { ReactNode } from 'react';
import { FontIcon } from './FontIcon';
import { CLOSE_LABEL } from './texts';
import './toast.css';

type ToastObject = ReturnType<typeof Toast.useToastManager>['toasts'][number];

export type ToastEntry = ToastObject;

export interface ToastAreaProps {
  /** Draws the body of a toast; without one, or when it answers undefined, its title and description. */
  renderBody?: (toast: ToastObject) => ReactNode | undefined;
  /** The action button's label (when the toast's action gives none) and whether it is disabled. */
  actionState?: (toast: ToastObject) => { label?: ReactNode; disabled?: boolean } | undefined;
}

function DefaultBody({ toast }: { toast: ToastObject }) {
  return (
    <>
      {toast.title !== undefined && <Toast.Title className="kit-toast__title" />}
      {toast.description !== undefined && <Toast.Description className="kit-toast__description" />}
    </>
  );
}

export function ToastArea({ renderBody, actionState }: ToastAreaProps) {
  const { toasts } = Toast.useToastManager();
  return (
    <Toast.Portal>
      <Toast.Viewport className="kit-toast-area">
        {toasts.map((toast) => {
          const action = actionState?.(toast);
          return (
            <Toast.Root key={toast.id} toast={toast} className="kit-toast popup">
              <Toast.Content className="kit-toast__content">
                {renderBody?.(toast) ?? <DefaultBody toast={toast} />}
                {toast.actionProps && (
                  <div className="kit-toast__actions">
                    <Toast.Action className="kit-toast__action" disabled={action?.disabled}>
                      {action?.label}
                    </Toast.Action>
                  </div>
                )}
                <Toast.Close className="kit-toast__close" aria-label={CLOSE_LABEL}>
                  <FontIcon name="xmark" fixedWidth />
                </Toast.Close>
              </Toast.Content>
            </Toast.Root>
          );
        })}
      </Toast.Viewport>
    </Toast.Portal>
  );
}
