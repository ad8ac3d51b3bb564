// The expert options of the command encoder for the system receipt printer or
// the Bluetooth printer, behind a switch; turning it off hides the rows and
// keeps their values. Below them, the encoder's text when it refuses the
// chosen model with these options.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import { FontIcon } from '../../views/kit/FontIcon';
import { encoderRefusal, type CommandBlock } from './encoder-check';
import { ADVANCED_ROWS } from './rows';
import { TableSettingRows, SwitchSettingRow } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';

export const AdvancedOptionsPanel = observer(function AdvancedOptionsPanel({ mode }: { mode: CommandBlock }) {
  const { configuration } = useRootStore();
  const advanced = useDerived(() => configuration.get('printing')[mode]?.advanced as Record<string, unknown> | undefined, [mode]);
  const path = [mode, 'advanced'];
  const write = (fields: Record<string, unknown>) =>
    mode === 'receipt' ? configuration.updatePrintingReceiptAdvanced(fields) : configuration.updatePrintingBluetoothAdvanced(fields);
  const refusal = useDerived(() => encoderRefusal(configuration.get('printing'), mode), [mode]);
  const rows = ADVANCED_ROWS.filter((row) => mode === 'receipt' || !row.receiptOnly);
  return (
    <div className="print-settings__panel" data-panel={`advanced-${mode}`}>
      <SwitchSettingRow
        label={SETTINGS_TEXTS.advancedOptions}
        description={SETTINGS_TEXTS.advancedOptionsDescription}
        path={path}
        field="enabled"
        checked={advanced?.enabled === true}
        write={write}
      />
      {advanced?.enabled === true && (
        <>
          <div className="print-settings__warning" role="note">
            <FontIcon name="triangle-exclamation" fixedWidth />
            <span>{SETTINGS_TEXTS.advancedWarning}</span>
          </div>
          <TableSettingRows rows={rows} values={advanced} path={path} write={write} />
        </>
      )}
      {refusal !== undefined && (
        <p className="kit-error print-settings__encoder-refusal" role="alert">
          <FontIcon name="triangle-exclamation" fixedWidth />
          {refusal}
        </p>
      )}
    </div>
  );
});
