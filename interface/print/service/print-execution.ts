// One print from the dialog: the refusals before anything is sent, the sender
// on a copy of the settings, and the printed items marked finished when asked.
import { makeObservable, observable, runInAction, toJS } from 'mobx';
import type { RootStore } from '../../core/root-store';
import { hasUnfinished, MARK_PRINTED_TRIGGER, MarkPrintedAsFinishedCommand } from '../items/mark-printed-as-finished';
import type { PrintItem } from '../items/print-item';
import { errorMessage } from '../error-message';
import type { PrintError } from './print-error';
import { PrintService } from './print-service';
import { FLOW_TEXTS } from './texts';

export class PrintExecutionModel {
  isPrinting = false;
  printError: PrintError | undefined = undefined;

  /** The newest print; only its end clears `isPrinting`, so a print started meanwhile still shows as printing. */
  private latest = 0;

  constructor(
    private readonly store: RootStore,
    private readonly service: PrintService = new PrintService(store),
  ) {
    makeObservable(this, { isPrinting: observable, printError: observable.ref });
  }

  /** Prints the list; true on success. */
  async handlePrint(items: readonly PrintItem[]): Promise<boolean> {
    const configuration = this.store.configuration;
    if (items.length === 0) return this.refuse({ message: FLOW_TEXTS.noItemsToPrint, code: 'NO_ITEMS' });
    const invalid = configuration.validatePrintSettings();
    if (invalid !== undefined) return this.refuse({ message: invalid, code: 'INVALID_SETTINGS' });
    const run = ++this.latest;
    runInAction(() => {
      this.isPrinting = true;
      this.printError = undefined;
    });
    try {
      const printing = structuredClone(toJS(configuration.get('printing')));
      const markAsFinished = configuration.get('printMarkAsFinished');
      await this.service.printWithConfig(items, printing);
      const itemIds = items.map((item) => item.id).filter((id): id is string => id !== undefined);
      if (markAsFinished && hasUnfinished(this.store, itemIds)) {
        this.store.commands.executeCommand(new MarkPrintedAsFinishedCommand(MARK_PRINTED_TRIGGER, { itemIds }));
      }
      return true;
    } catch (error) {
      const message = errorMessage(error, FLOW_TEXTS.unknownPrintingError);
      console.error(FLOW_TEXTS.printExecutionFailed, error);
      runInAction(() => (this.printError = { message, code: 'PRINT_FAILED' }));
      return false;
    } finally {
      if (run === this.latest) runInAction(() => (this.isPrinting = false));
    }
  }

  clearPrintError(): void {
    runInAction(() => (this.printError = undefined));
  }

  resetPrintExecution(): void {
    runInAction(() => {
      this.isPrinting = false;
      this.printError = undefined;
    });
  }

  private refuse(error: PrintError): false {
    runInAction(() => (this.printError = error));
    return false;
  }
}
