// The receipt-printer command encoder, built from the stream's options and
// checked by it, with the line ends written by us: the encoder itself writes
// none at all for CR LF.
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import type { EncoderOptions } from './encoder-options';
import { withSharedCodepageTables } from './shared-codepage-tables';

/** The encoder's own line end when neither the options nor the model name one. */
const DEFAULT_LINE_END = '\n\r';

const LINE_END_BYTES: Readonly<Record<string, readonly number[]>> = {
  '\n\r': [0x0a, 0x0d],
  '\n': [0x0a],
  '\r\n': [0x0d, 0x0a],
};

/** The message of the encoder's own check of the model id. */
const UNKNOWN_MODEL = 'Unknown printer model';

const MODEL_IDS: ReadonlySet<string> = new Set(ReceiptPrinterEncoder.printerModels.map((model) => model.id));

export class TicketEncoder {
  /** The encoder to add commands to. */
  readonly commands: ReceiptPrinterEncoder;
  readonly #lineEnd: readonly number[];

  /** Fails with the encoder's text when the options name a combination it refuses. */
  constructor(options: EncoderOptions) {
    // A name the model table inherits (such as "constructor") is no model either.
    if (typeof options.printerModel === 'string' && !MODEL_IDS.has(options.printerModel)) {
      throw new Error(UNKNOWN_MODEL);
    }
    this.commands = new ReceiptPrinterEncoder(options);
    const lineEnd = options.newline ?? this.commands.printerCapabilities.newline ?? DEFAULT_LINE_END;
    this.#lineEnd = LINE_END_BYTES[lineEnd] ?? LINE_END_BYTES[DEFAULT_LINE_END];
  }

  /** Every command added so far, each encoded line followed by the line end. */
  encode(): Uint8Array {
    const lines = withSharedCodepageTables(() => this.commands.encode('lines'));
    let size = lines.length * this.#lineEnd.length;
    for (const line of lines) for (const command of line) size += command.payload.length;
    const out = new Uint8Array(size);
    let at = 0;
    for (const line of lines) {
      for (const command of line) {
        out.set(command.payload, at);
        at += command.payload.length;
      }
      out.set(this.#lineEnd, at);
      at += this.#lineEnd.length;
    }
    return out;
  }
}
