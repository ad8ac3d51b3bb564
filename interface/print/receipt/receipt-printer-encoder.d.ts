// The part of the receipt-printer command encoder that the ticket streams use
// (the pinned release ships no type declarations).
declare module '@point-of-sale/receipt-printer-encoder' {
  export type PrinterLanguage = 'esc-pos' | 'star-prnt' | 'star-line';

  export interface ReceiptPrinterEncoderOptions {
    printerModel?: string;
    language?: string;
    codepageMapping?: string;
    columns?: number;
    feedBeforeCut?: number;
    newline?: string;
    imageMode?: string;
  }

  export interface EncodedCommand {
    type: string;
    payload: number[];
  }

  export interface PrinterCapabilities {
    language: PrinterLanguage;
    codepages: string;
    newline?: string;
    fonts: Record<string, { size: string; columns: number }>;
    cutter?: { feed?: number };
    images?: { mode?: string };
  }

  export interface ImageInput {
    data: Uint8ClampedArray | Uint8Array | number[];
    width: number;
    height: number;
  }

  export default class ReceiptPrinterEncoder {
    constructor(options?: ReceiptPrinterEncoderOptions);
    static get printerModels(): { id: string; name: string }[];
    get columns(): number;
    get language(): PrinterLanguage;
    get printerCapabilities(): PrinterCapabilities;
    initialize(): this;
    codepage(codepage: string): this;
    size(width: number, height?: number): this;
    line(text: string): this;
    newline(count?: number): this;
    cut(kind?: 'full' | 'partial'): this;
    image(input: ImageInput, width: number, height: number, algorithm: 'threshold', threshold: number): this;
    encode(): Uint8Array;
    encode(format: 'lines'): EncodedCommand[][];
  }
}
