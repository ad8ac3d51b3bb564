// The warning under the options: the ticket cap reached, or a large print.
import { FontIcon } from '../../views/kit/FontIcon';
import { MAX_PRINT_ITEMS } from '../items/print-options';
import { PRINT_DIALOG_CONSTANTS } from '../service/constants';
import type { PrintStatus } from '../service/usePrintDialog';
import { DIALOG_TEXTS } from './texts';

export function PrintStatusLine({ printStatus }: { printStatus: PrintStatus }) {
  if (printStatus.printItemCount >= MAX_PRINT_ITEMS) {
    return (
      <p className="print-status print-status--limit">
        <FontIcon name="warning" fixedWidth /> {DIALOG_TEXTS.limitedTo(MAX_PRINT_ITEMS)}
      </p>
    );
  }
  if (printStatus.totalLineCount > PRINT_DIALOG_CONSTANTS.PREVIEW.MAX_ITEMS_WARNING) {
    return (
      <p className="print-status print-status--large">
        <FontIcon name="warning" fixedWidth /> {DIALOG_TEXTS.largePrint}
      </p>
    );
  }
  return null;
}
