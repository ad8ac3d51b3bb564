// The host's system printer commands. Bytes travel as plain arrays of numbers:
// the command channel decodes those at once.
import { invoke } from '../../core/host';

/** A system printer as the host lists it. */
export interface PrinterDTO {
  name: string;
  state: string;
  is_default: boolean;
}

export function getAllPrinters(): Promise<PrinterDTO[]> {
  return invoke<PrinterDTO[]>('get_all_printers');
}

/** Printer command bytes, sent unchanged as one job. */
export async function printBytes(printer: string, bytes: Uint8Array): Promise<void> {
  await invoke('print', { printer, data: Array.from(bytes) });
}

/** One PNG ticket as one job on paper of the given whole millimetres. */
export async function printPng(printerName: string, png: Uint8Array, widthMm: number, heightMm: number): Promise<void> {
  await invoke('print_image_to_printer', { printerName, pngData: Array.from(png), widthMm, heightMm });
}
