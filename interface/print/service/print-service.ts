// Prints a ticket list with the sender that the settings' mode names.
import type { RootStore } from '../../core/root-store';
import type { PrintingSettings } from '../../core/settings-schema';
import type { PrintItem } from '../items/print-item';
import { chooseSender, type SenderConfigs, type SenderName } from './sender-configs';
import { SENDERS, type SenderFactories } from './senders';

export class PrintService {
  constructor(
    readonly store: RootStore,
    private readonly senders: SenderFactories = SENDERS,
  ) {}

  /** Completes when the sender has printed the whole list; fails with its error or with a text of the settings. */
  async printWithConfig(items: readonly PrintItem[], printing: PrintingSettings): Promise<void> {
    const { sender, config } = chooseSender(printing);
    const create = this.senders[sender] as (config: SenderConfigs[SenderName]) => ReturnType<SenderFactories[SenderName]>;
    await create(config).print(items);
  }
}
