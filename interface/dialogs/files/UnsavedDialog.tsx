// Asks what becomes of a document that could not be saved when it is about to
// be given up: Enter writes it again, Escape keeps it open, and the third
// button lets its changes go.
import { observer } from 'mobx-react-lite';
import { useEffect } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { ConfirmDialog } from '../../views/kit/ConfirmDialog';
import { fileNameFromPath } from './paths';
import { FILES_TEXT } from './texts';

export const UnsavedDialog = observer(function UnsavedDialog() {
  const { file, ui } = useRootStore();
  const question = file.unsavedQuestion;
  const asked = question.asked;
  // The keys follow the confirmation's context while it is open.
  useEffect(() => {
    if (asked === null) return undefined;
    const before = ui.confirmDialog;
    ui.setConfirmDialog({ isOpen: true });
    return () => ui.setConfirmDialog(before);
  }, [asked, ui]);
  return (
    <ConfirmDialog
      key={question.serial}
      open={asked !== null}
      onOpenChange={() => undefined}
      title={FILES_TEXT.unsavedTitle}
      message={asked === null ? '' : FILES_TEXT.unsavedMessage(fileNameFromPath(asked.path), asked.error)}
      confirmText={FILES_TEXT.writeAgain}
      cancelText={FILES_TEXT.keepOpen}
      onConfirm={() => question.answer('write')}
      onCancel={() => question.answer('keep')}
      alternative={{ text: FILES_TEXT.discardChanges, variant: 'danger', onSelect: () => question.answer('discard') }}
    />
  );
});
