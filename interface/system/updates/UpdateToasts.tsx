// The toast area of the application shell: runs the automatic update check once per mount
// and draws every toast; the update checker's toasts also get the changelog link, the
// installation's progress and a live action button.

import { Toast } from '@base-ui/react/toast';
import { observer } from 'mobx-react-lite';
import { useEffect, useRef } from 'react';
import { ToastArea, type ToastEntry } from '../../views/kit/ToastArea';
import { PHASE_LABELS, PHASE_TEXTS, UPDATE_TEXTS } from './texts';
import { isUpdateToast, type UpdateChecker } from './update-checker';
import { useUpdateChecker } from './useUpdateChecker';
import './update-toasts.css';

function Progress({ checker }: { checker: UpdateChecker }) {
  const completed = checker.updatePhase === 'completed';
  return (
    <div className="update-toast__progress">
      <div className="update-toast__phase">
        {PHASE_TEXTS[checker.updatePhase]}
        {completed && <span className="update-toast__done"> {UPDATE_TEXTS.completedMark}</span>}
      </div>
      {completed ? (
        <div className="update-toast__restarting">{UPDATE_TEXTS.restarting}</div>
      ) : (
        <div className="update-toast__spinner" role="progressbar" aria-label={PHASE_TEXTS[checker.updatePhase]} />
      )}
    </div>
  );
}

function UpdateToastBody({ toast, checker }: { toast: ToastEntry; checker: UpdateChecker }) {
  return (
    <>
      {toast.title !== undefined && <Toast.Title className="kit-toast__title" />}
      {toast.description !== undefined && <Toast.Description className="kit-toast__description" />}
      <button type="button" className="update-toast__whats-new" onClick={() => void checker.handleOpenChangelog()}>
        {UPDATE_TEXTS.whatsNew}
      </button>
      {checker.isInstalling && <Progress checker={checker} />}
    </>
  );
}

export const UpdateToasts = observer(function UpdateToasts() {
  const checker = useUpdateChecker();
  const checked = useRef(false);
  useEffect(() => {
    if (checked.current) return;
    checked.current = true;
    void checker.checkForUpdates(false);
  }, [checker]);

  // Read here, so that the area draws again when the installation moves on.
  const { isInstalling, updatePhase } = checker;
  return (
    <ToastArea
      renderBody={(toast) => (isUpdateToast(toast.data) ? <UpdateToastBody toast={toast} checker={checker} /> : undefined)}
      actionState={(toast) =>
        isUpdateToast(toast.data)
          ? { label: isInstalling ? PHASE_LABELS[updatePhase] : UPDATE_TEXTS.installAction, disabled: isInstalling }
          : undefined
      }
    />
  );
});

