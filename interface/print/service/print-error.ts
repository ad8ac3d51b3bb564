// A refused or failed print as the print dialog shows it, and the prefix a sender puts before its failures.
import { errorMessage } from '../error-message';

export type PrintErrorCode = 'NO_ITEMS' | 'INVALID_SETTINGS' | 'PRINT_FAILED';

export interface PrintError {
  message: string;
  code: PrintErrorCode;
}


/**
 * Runs a sender's work; a failure is written to the console with the sender's text and
 * rethrown as an error whose message is the prefix followed by the cause.
 */
export async function withSenderPrefix(consoleText: string, prefix: string, work: () => Promise<void>): Promise<void> {
  try {
    await work();
  } catch (error) {
    console.error(consoleText, error);
    throw new Error(prefix + errorMessage(error));
  }
}
