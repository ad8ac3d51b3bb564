// The names of the system printers, fetched once when a panel is first shown.
import { useEffect, useState } from 'react';
import { getAllPrinters } from './printer-commands';

export type PrinterNames =
  | { state: 'loading' }
  | { state: 'failed'; error: unknown }
  | { state: 'ready'; names: readonly string[] };

/** The printers' names in the order the host lists them; a failure is written to the console with `consoleText`. */
export function usePrinterNames(consoleText: string): PrinterNames {
  const [names, setNames] = useState<PrinterNames>({ state: 'loading' });
  useEffect(() => {
    let shown = true;
    getAllPrinters().then(
      (printers) => {
        if (shown) setNames({ state: 'ready', names: printers.map((printer) => printer.name) });
      },
      (error: unknown) => {
        console.error(consoleText, error);
        if (shown) setNames({ state: 'failed', error });
      },
    );
    return () => {
      shown = false;
    };
  }, [consoleText]);
  return names;
}
