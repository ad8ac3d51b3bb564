// Everything the print dialog shows and does: the list, the preview, the
// status line's figures and whether Print is enabled.
import { useMemo } from 'react';
import { countPrintLines } from '../items/print-lines';
import type { PrintError } from './print-error';
import { usePrintExecution } from './usePrintExecution';
import { usePrintPreview } from './usePrintPreview';

export interface PrintStatus {
  isPrinting: boolean;
  isPreviewLoading: boolean;
  totalLineCount: number;
  printItemCount: number;
  error?: PrintError;
}

export function usePrintDialog() {
  const preview = usePrintPreview();
  const execution = usePrintExecution();
  const { printItems, pagePreviews, isPreviewLoading, isPreviewSettled, printConfig } = preview;
  const totalLineCount = useMemo(() => countPrintLines(printItems), [printItems]);
  const printStatus: PrintStatus = {
    isPrinting: execution.isPrinting,
    isPreviewLoading,
    totalLineCount,
    printItemCount: printItems.length,
    error: execution.printError,
  };
  const nothingToPrint = printConfig.mode === 'none' ? printItems.length === 0 : pagePreviews.length === 0;
  return {
    pagePreviews,
    printItems,
    printStatus,
    isPrintDisabled: execution.isPrinting || isPreviewLoading || nothingToPrint,
    /** What the dialog shows as it opened is final: a print asked for before then waits for it. */
    isPreviewSettled,
    handlePrint: () => execution.handlePrint(printItems),
    resetPreview: preview.resetPreview,
    resetPrintExecution: execution.resetPrintExecution,
    clearPrintError: execution.clearPrintError,
    printConfig,
  };
}
