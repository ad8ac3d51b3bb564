// The state of the dialog's print: whether one runs, and its refusal or failure.
import { useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import type { PrintItem } from '../items/print-item';
import { PrintExecutionModel } from './print-execution';

export function usePrintExecution() {
  const store = useRootStore();
  const [model] = useState(() => new PrintExecutionModel(store));
  return {
    isPrinting: model.isPrinting,
    printError: model.printError,
    handlePrint: (items: readonly PrintItem[]) => model.handlePrint(items),
    clearPrintError: () => model.clearPrintError(),
    resetPrintExecution: () => model.resetPrintExecution(),
  };
}
