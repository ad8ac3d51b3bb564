// The encoder options of a ticket stream: the printer model always, the
// Bluetooth printer's recorded language and code-page table, and the advanced
// settings when they are on. Options that are not given are left out, so the
// model's values (or the encoder's defaults) apply.
import type { ReceiptPrinterEncoderOptions } from '@point-of-sale/receipt-printer-encoder';
import { NEWLINE_CRLF, NEWLINE_LF } from '../../core/settings-schema';

export type EncoderOptions = ReceiptPrinterEncoderOptions;

/** The `advanced` block of the receipt or Bluetooth settings, as stored. */
export interface AdvancedSettings {
  enabled?: boolean;
  /** Receipt settings only. */
  language?: string;
  columns?: number;
  feedBeforeCut?: number;
  /** The escape text of the line end: backslash-n or backslash-r-backslash-n. */
  newline?: string;
  imageMode?: string;
}

/** The encoder's line end for each stored escape text. */
const LINE_END_OF_SETTING: Readonly<Record<string, string>> = {
  [NEWLINE_LF]: '\n',
  [NEWLINE_CRLF]: '\r\n',
};

/** The code-page table name that leaves the choice to the printer model. */
const MODEL_CODEPAGES = 'default';

function advancedOptions(advanced: AdvancedSettings | undefined, withLanguage: boolean): EncoderOptions {
  const options: EncoderOptions = {};
  if (!advanced?.enabled) return options;
  if (typeof advanced.columns === 'number' && advanced.columns !== 0) options.columns = advanced.columns;
  if (typeof advanced.feedBeforeCut === 'number') options.feedBeforeCut = advanced.feedBeforeCut;
  if (advanced.newline && Object.hasOwn(LINE_END_OF_SETTING, advanced.newline)) {
    options.newline = LINE_END_OF_SETTING[advanced.newline];
  }
  if (advanced.imageMode) options.imageMode = advanced.imageMode;
  if (withLanguage && advanced.language) options.language = advanced.language;
  return options;
}

/** A printer of the system: its model, and the advanced settings of the receipt mode. */
export function receiptEncoderOptions(model: string | undefined, advanced?: AdvancedSettings): EncoderOptions {
  return { printerModel: model ?? '', ...advancedOptions(advanced, true) };
}

/**
 * The connected Bluetooth printer: its model, the language and code-page table
 * recorded when it was connected, and the advanced settings of the Bluetooth mode.
 */
export function bluetoothEncoderOptions(
  model: string | undefined,
  language: string | undefined,
  codepageMapping: string | undefined,
  advanced?: AdvancedSettings,
): EncoderOptions {
  const options: EncoderOptions = { printerModel: model ?? '' };
  if (typeof language === 'string') options.language = language;
  if (codepageMapping && codepageMapping !== MODEL_CODEPAGES) options.codepageMapping = codepageMapping;
  return { ...options, ...advancedOptions(advanced, false) };
}
