// The panel of the CUPS image printer: which printer, then the image settings
// and Prevent Trim beside a preview in pure black and white, as the tickets
// are printed.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import type { ImageSettings, PrintingSettings } from '../../core/settings-schema';
import { Separator } from '../../views/kit/Layout';
import { SelectField, type SelectItem } from '../../views/kit/SelectField';
import { ErrorText } from '../../views/kit/Typography';
import type { ImageConfig } from '../render';
import { IMAGE_FONTS_FALLBACK, sizes } from '../service/sender-configs';
import { PreviewColumns } from '../settings/PreviewColumns';
import { IMAGE_FONT_ROWS } from '../settings/rows';
import { CheckedSettingRow, TableSettingRows, SwitchSettingRow } from '../settings/SettingRows';
import { LP_IMAGE_ROWS } from './lp-rows';
import { usePrinterNames, type PrinterNames } from './printer-names';
import { PANEL_TEXTS } from './texts';
import './system-printers.css';

const LP = ['lp'];
const IMAGE = ['lp', 'image'];
const FONTS = ['lp', 'image', 'fonts'];
const NO_PRINTERS: readonly SelectItem<string>[] = [{ label: PANEL_TEXTS.noPrinters, value: '' }];

type Lp = Partial<Omit<PrintingSettings['lp'], 'image'>> & { image?: Partial<ImageSettings> };

/** The image values as the rows show them: each stored one, else its row's fallback. */
function shownImage(image: Partial<ImageSettings> | undefined): ImageConfig {
  const shown = Object.fromEntries(LP_IMAGE_ROWS.map((row) => [row.field, image?.[row.field as keyof ImageSettings] ?? row.fallback]));
  return { ...(shown as unknown as ImageConfig), fonts: sizes(image?.fonts, IMAGE_FONTS_FALLBACK) };
}

function PrinterControl({ printers, value, onChange }: { printers: PrinterNames; value: string; onChange: (name: string) => void }) {
  if (printers.state === 'loading') return <span className="system-printers__status">{PANEL_TEXTS.loading}</span>;
  if (printers.state === 'failed') {
    return <ErrorText>{typeof printers.error === 'string' ? printers.error : PANEL_TEXTS.loadFailed}</ErrorText>;
  }
  const items = printers.names.length > 0 ? printers.names.map((name) => ({ label: name, value: name })) : NO_PRINTERS;
  return <SelectField<string> items={items} value={value} onChange={onChange} aria-label={PANEL_TEXTS.printer} />;
}

export const LpSettingsPanel = observer(function LpSettingsPanel() {
  const { configuration } = useRootStore();
  const printers = usePrinterNames(PANEL_TEXTS.loadFailedConsole);
  const lp = configuration.get('printing').lp as Lp | undefined;
  const image = shownImage(lp?.image);
  const preventTrim = lp?.preventTrim ?? true;
  const writeLp = (fields: Record<string, unknown>) => configuration.updatePrintingLp(fields);
  return (
    <div className="print-settings__panel" data-panel="lp-printer">
      <CheckedSettingRow label={PANEL_TEXTS.printer} description={PANEL_TEXTS.cupsPrinterDescription} path={LP} field="printerId" write={writeLp}>
        {(change) => <PrinterControl printers={printers} value={lp?.printerId ?? ''} onChange={change} />}
      </CheckedSettingRow>
      <Separator />
      <PreviewColumns options={{ ...image, forceBinaryColors: true, preventTrim }}>
        <SwitchSettingRow
          label={PANEL_TEXTS.preventTrim}
          description={PANEL_TEXTS.preventTrimDescription}
          path={LP}
          field="preventTrim"
          checked={preventTrim}
          write={writeLp}
        />
        <TableSettingRows rows={LP_IMAGE_ROWS} values={lp?.image} path={IMAGE} write={(fields) => configuration.updatePrintingLpImage(fields)} />
        <TableSettingRows rows={IMAGE_FONT_ROWS} values={image.fonts} path={FONTS} write={(fields) => configuration.updatePrintingLpImageFonts(fields)} />
      </PreviewColumns>
    </div>
  );
});
