// The print dialog: the preview on the left, the options on the right, and
// Print; a failed print shows its error in place of both halves. Mounted once
// by the shell; open while `ui.printDialog.isOpen`.
import { observer } from 'mobx-react-lite';
import { useEffect, useRef } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { Button } from '../../views/kit/Button';
import { Dialog } from '../../views/kit/Dialog';
import { useDialogEnter } from '../../views/kit/dialogEnter';
import { FontIcon } from '../../views/kit/FontIcon';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { IconButton } from '../../views/kit/IconButton';
import { openUrl } from '../../views/kit/openUrl';
import { HELP_SITE } from '../../views/texts';
import { usePrintDialog } from '../service/usePrintDialog';
import { usePrintSettingsValidation } from '../service/usePrintSettingsValidation';
import { PrintButton } from './PrintButton';
import { PrintErrorView } from './PrintErrorView';
import { PrintOptionsForm } from './PrintOptionsForm';
import { PrintPreview } from './PrintPreview';
import { PrintStatusLine } from './PrintStatusLine';
import { DIALOG_TEXTS, PRINTING_HELP_PATH } from './texts';
import './print-dialog.css';

function openPrintingHelp(): void {
  openUrl(HELP_SITE + PRINTING_HELP_PATH).catch((error: unknown) => console.error(DIALOG_TEXTS.helpUrlFailed, error));
}

export const PrintDialog = observer(function PrintDialog() {
  const store = useRootStore();
  const dialog = usePrintDialog();
  const { isValid, errorMessage, openSettingsWithPrintTab } = usePrintSettingsValidation();
  const isOpen = store.ui.printDialog.isOpen;
  const { printStatus, isPrintDisabled } = dialog;
  const error = printStatus.error;
  const printing = printStatus.isPrinting;

  const close = () => {
    dialog.resetPreview();
    dialog.resetPrintExecution();
    store.ui.setPrintDialog({ isOpen: false });
  };
  const printAndClose = async () => {
    if (await dialog.handlePrint()) close();
  };
  const openSettings = () => {
    close();
    openSettingsWithPrintTab();
  };
  const retry = () => {
    dialog.clearPrintError();
    void dialog.handlePrint();
  };

  const canPrint = !isPrintDisabled && isValid;
  // A plain Enter prints. One typed as the dialog opens, before its preview is ready (a quick
  // Ctrl+P, Enter, which may come before the dialog is even drawn), is held until the preview
  // settles and prints then if printing is possible.
  const held = useRef(false);
  useDialogEnter(() => store.ui.printDialog.isOpen, () => {
    if (canPrint) void printAndClose();
    else if (isValid && !printing && !dialog.isPreviewSettled) held.current = true;
  });
  useEffect(() => {
    if (!isOpen) held.current = false;
    if (!held.current || !dialog.isPreviewSettled) return;
    held.current = false;
    if (canPrint) void printAndClose();
  }, [isOpen, dialog.isPreviewSettled, canPrint]);
  const body = useRef<HTMLDivElement>(null);

  return (
    <Dialog
      open={isOpen}
      onOpenChange={(open) => !open && close()}
      width="860px"
      height="600px"
      className="print-dialog"
      initialFocus={body}
    >
      <Header icon="print" title={DIALOG_TEXTS.title} description={DIALOG_TEXTS.description} onClose={close} />
      <div ref={body} className="print-dialog__body" tabIndex={-1}>
        {error !== undefined ? (
          <div className="print-dialog__error">
            <PrintErrorView error={error} onRetry={retry} onDismiss={dialog.clearPrintError} />
          </div>
        ) : (
          <>
            <div className="print-dialog__preview">
              <PrintPreview
                pagePreviews={dialog.pagePreviews}
                isPreviewLoading={printStatus.isPreviewLoading}
                printConfig={dialog.printConfig}
              />
            </div>
            <div className="print-dialog__options">
              {isValid ? (
                <>
                  <PrintOptionsForm />
                  <PrintStatusLine printStatus={printStatus} />
                </>
              ) : (
                <div className="print-dialog__invalid">
                  <FontIcon name="triangle-exclamation" className="print-dialog__invalid-icon" />
                  <p className="print-dialog__invalid-message">{errorMessage}</p>
                  <Button onClick={openSettings}>{DIALOG_TEXTS.openPrintSettings}</Button>
                </div>
              )}
            </div>
          </>
        )}
      </div>
      <Footer>
        <div className="print-dialog__footer-start">
          <IconButton icon="circle-question" label={DIALOG_TEXTS.help} disabled={printing} onClick={openPrintingHelp} />
          <IconButton icon="cog" label={DIALOG_TEXTS.settings} disabled={printing} onClick={openSettings} />
        </div>
        {error === undefined && <p className="print-dialog__hint">{DIALOG_TEXTS.hint}</p>}
        <div className="kit-footer__end">
          <Button variant="secondary" disabled={printing} onClick={close}>
            {error !== undefined ? DIALOG_TEXTS.close : DIALOG_TEXTS.cancel}
          </Button>
          {isValid && error === undefined && (
            <PrintButton printStatus={printStatus} disabled={isPrintDisabled || !isValid} onPrint={() => void printAndClose()} />
          )}
        </div>
      </Footer>
    </Dialog>
  );
});
