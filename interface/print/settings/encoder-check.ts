// Whether the receipt-printer command encoder takes the stored model and
// advanced options of a mode: its own text when it refuses them.
import type { PrintingSettings } from '../../core/settings-schema';
import { errorText } from '../../core/texts';
import { bluetoothEncoderOptions, receiptEncoderOptions, TicketEncoder } from '../receipt';

export type CommandBlock = 'receipt' | 'bluetooth';

/** The encoder's refusal of the block's model and options; nothing while no model is chosen. */
export function encoderRefusal(printing: PrintingSettings, block: CommandBlock): string | undefined {
  const settings = printing[block] as Partial<PrintingSettings[CommandBlock]> | undefined;
  const model = settings?.model;
  if (!model) return undefined;
  const options =
    block === 'receipt'
      ? receiptEncoderOptions(model, settings.advanced)
      : bluetoothEncoderOptions(
          model,
          (settings as Partial<PrintingSettings['bluetooth']>).language,
          (settings as Partial<PrintingSettings['bluetooth']>).codepageMapping,
          settings.advanced,
        );
  try {
    new TicketEncoder(options);
    return undefined;
  } catch (error) {
    return errorText(error);
  }
}
