// The dialog's Print button: the number of tickets, or a spinner while printing.
import { Button } from '../../views/kit/Button';
import { FontIcon } from '../../views/kit/FontIcon';
import type { PrintStatus } from '../service/usePrintDialog';
import { DIALOG_TEXTS } from './texts';

export interface PrintButtonProps {
  printStatus: PrintStatus;
  disabled: boolean;
  onPrint: () => void;
}

export function PrintButton({ printStatus, disabled, onPrint }: PrintButtonProps) {
  if (printStatus.isPrinting) {
    return (
      <Button variant="primary" disabled={disabled} onClick={onPrint} className="print-button">
        <FontIcon name="spinner" className="fa-spin" /> {DIALOG_TEXTS.printing}
      </Button>
    );
  }
  return (
    <Button variant="primary" icon="print" disabled={disabled} onClick={onPrint} className="print-button">
      {DIALOG_TEXTS.printCount(printStatus.printItemCount)}
    </Button>
  );
}
