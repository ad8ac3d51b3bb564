// The senders of the system printers, and the host's printer list.
export { LpImagePrinter, paperMm } from './lp-image-printer';
export { imageDataToPng } from './png';
export { getAllPrinters, type PrinterDTO } from './printer-commands';
export { ReceiptDirectPrinter, ReceiptImagePrinter } from './receipt-printers';
