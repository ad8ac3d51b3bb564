// The printing tab of the settings dialog: the printing mode, a divider, and
// the panels of that mode. The dialog builds this body afresh on a new mode.
import { observer } from 'mobx-react-lite';
import { Fragment } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import type { PrintingMode } from '../../core/settings-schema';
import { Separator } from '../../views/kit/Layout';
import { modePanel } from './mode-panels';
import { MODE_OPTIONS } from './options';
import { SelectSettingRow } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';
import './print-settings.css';

const ModeSections = observer(function ModeSections({ mode }: { mode: string }) {
  const { configuration } = useRootStore();
  const panel = modePanel(mode);
  const rebuild = useDerived(() => String(panel?.rebuildOn?.(configuration.get('printing')) ?? ''), [panel]);
  if (panel === undefined) return null;
  return (
    <Fragment key={rebuild}>
      {panel.panels.map((Panel, index) => (
        <Fragment key={index}>
          {index > 0 && <Separator />}
          <Panel />
        </Fragment>
      ))}
    </Fragment>
  );
});

export const PrintingSettingsPanel = observer(function PrintingSettingsPanel() {
  const { configuration } = useRootStore();
  const mode = useDerived(() => configuration.get('printing').mode);
  return (
    <div className="settings-panel print-settings" data-panel="printing" data-mode={mode}>
      <SelectSettingRow<PrintingMode>
        label={SETTINGS_TEXTS.mode}
        path={[]}
        field="mode"
        value={mode}
        options={MODE_OPTIONS}
        write={(fields) => configuration.setPrintingMode(fields.mode as PrintingMode)}
      />
      <Separator />
      <ModeSections mode={mode} />
    </div>
  );
});
