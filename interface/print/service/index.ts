// The print flow: opening the dialog, the state behind it, and the print service.
export { changePrintScope, OpenPrintDialogCommand, type OpenPrintDialogParams, type PrintScope } from './open-print-dialog';
export { PRINT_DIALOG_CONSTANTS } from './constants';
export { withSenderPrefix, type PrintError, type PrintErrorCode } from './print-error';
export { PrintService } from './print-service';
export type { PagePreview } from './print-preview';
export type { PreviewMode, PrintPreviewConfig } from './preview-config';
export type { PrintSender, SenderFactories } from './senders';
export type * from './sender-configs';
export { usePrintDialog, type PrintStatus } from './usePrintDialog';
export { usePrintSettingsValidation } from './usePrintSettingsValidation';
