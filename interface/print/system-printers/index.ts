// The senders of the system printers, their settings panels, and the host's printer list.
export { LpImagePrinter, paperMm } from './lp-image-printer';
export { LpSettingsPanel } from './LpSettingsPanel';
export { imageDataToPng } from './png';
export { getAllPrinters, type PrinterDTO } from './printer-commands';
export { ReceiptDirectPrinter, ReceiptImagePrinter } from './receipt-printers';
export { ReceiptSettingsPanel } from './ReceiptSettingsPanel';
export { SystemPrinterSelect } from './SystemPrinterSelect';
