// A refused or failed print as the print dialog shows it, and the text of any failure.
import { FLOW_TEXTS } from './texts';

export type PrintErrorCode = 'NO_ITEMS' | 'INVALID_SETTINGS' | 'PRINT_FAILED';

export interface PrintError {
  message: string;
  code: PrintErrorCode;
}

/** A text failure as it is (host errors arrive as texts), an error's message, else the fallback. */
export function failureText(error: unknown, fallback: string = FLOW_TEXTS.unknownError): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return fallback;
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
    throw new Error(prefix + failureText(error));
  }
}
