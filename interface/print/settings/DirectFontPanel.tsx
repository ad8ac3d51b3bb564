// The character sizes of direct printing for the receipt or the Bluetooth mode.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import { DIRECT_FALLBACK, sizes } from '../service/sender-configs';
import type { CommandBlock } from './encoder-check';
import { DIRECT_FONT_ROWS } from './rows';
import { TableSettingRows } from './SettingRows';

export const DirectFontPanel = observer(function DirectFontPanel({ mode }: { mode: CommandBlock }) {
  const { configuration } = useRootStore();
  const fonts = useDerived(() => sizes(configuration.get('printing')[mode]?.direct?.fonts, DIRECT_FALLBACK), [mode]);
  const write = (fields: Record<string, unknown>) =>
    mode === 'receipt' ? configuration.updatePrintingReceiptDirectFonts(fields) : configuration.updatePrintingBluetoothDirectFonts(fields);
  return (
    <div className="print-settings__panel" data-panel={`direct-${mode}`}>
      <TableSettingRows rows={DIRECT_FONT_ROWS} values={fonts} path={[mode, 'direct', 'fonts']} write={write} />
    </div>
  );
});
