export { bluetoothEncoderOptions, receiptEncoderOptions } from './encoder-options';
export type { AdvancedSettings, EncoderOptions } from './encoder-options';
export { encodeDirectTickets } from './direct-tickets';
export type { DirectFontSizes } from './direct-tickets';
export { encodeImageTickets } from './image-tickets';
export { TicketEncoder } from './ticket-encoder';
export { PRINTER_BRANDS, PRINTER_MODELS, printerModelGroups } from './printer-models';
export type { PrinterBrand, PrinterModel, PrinterModelGroup } from './printer-models';
