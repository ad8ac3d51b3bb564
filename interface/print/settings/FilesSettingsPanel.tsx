// The panel of the PDF mode: opening the file after export, the output folder,
// the page rows, and the ticket font sizes beside the live preview.
import { observer } from 'mobx-react-lite';
import type { ConfigurationStore } from '../../core/configuration-store';
import { getDefaultImageConfig } from '../../core/image-config';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import type { PrintingSettings } from '../../core/settings-schema';
import { Button } from '../../views/kit/Button';
import { SettingsRow } from '../../views/kit/SettingsRow';
import type { ImageConfig } from '../render';
import { sizes } from '../service/sender-configs';
import { pickFolder } from './folder-chooser';
import type { PdfPageChange } from './PdfPageSettings';
import { PdfPageSettings } from './PdfPageSettings';
import { PreviewColumns } from './PreviewColumns';
import { IMAGE_FONT_ROWS } from './rows';
import { SettingsTextField } from './SettingsTextField';
import { TableSettingRows, SwitchSettingRow } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';

type Files = PrintingSettings['files'];

/** What the panel works on while no `files` block is stored. */
const FILES_FALLBACK = {
  outputDirectory: '',
  pageFormat: 'A4',
  tasksPerPage: '2x4',
  image: { dpi: 203, widthMm: 58, fonts: getDefaultImageConfig().fonts },
} as const satisfies Partial<Record<keyof Files, unknown>>;

/** The PDF preview draws with these paddings whatever the stored ones are (mm). */
const PREVIEW_PADDINGS = { paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2 };

const FILES = ['files'];
const FONTS = ['files', 'image', 'fonts'];

const storedFiles = (configuration: ConfigurationStore) => configuration.get('printing').files as Partial<Files> | undefined;

/** The rows above the font sizes. */
const FilesRows = observer(function FilesRows() {
  const { configuration } = useRootStore();
  const shown = useDerived(() => {
    const stored = storedFiles(configuration);
    const files = stored ?? FILES_FALLBACK;
    return {
      openAfterExport: stored?.openAfterExport === true,
      outputDirectory: files.outputDirectory,
      pageFormat: files.pageFormat ?? '',
      tasksPerPage: files.tasksPerPage ?? '',
    };
  });
  const writeFiles = (fields: Partial<Files>) => configuration.updatePrintingFiles(fields);
  const writePage = (change: PdfPageChange) => {
    for (const [key, value] of Object.entries(change)) if (value) writeFiles({ [key]: value });
  };
  const choose = async () => {
    try {
      const folder = await pickFolder(SETTINGS_TEXTS.chooserTitle);
      if (folder !== null) writeFiles({ outputDirectory: folder });
    } catch (error) {
      console.error(SETTINGS_TEXTS.pickFailed, error);
    }
  };
  return (
    <>
      <SwitchSettingRow
        label={SETTINGS_TEXTS.openAfterExport}
        description={SETTINGS_TEXTS.openAfterExportDescription}
        path={FILES}
        field="openAfterExport"
        checked={shown.openAfterExport}
        write={writeFiles}
      />
      <SettingsRow label={SETTINGS_TEXTS.outputDirectory} description={SETTINGS_TEXTS.outputDirectoryDescription}>
        <div className="print-settings__folder">
          <SettingsTextField
            value={shown.outputDirectory}
            placeholder={SETTINGS_TEXTS.outputDirectoryPlaceholder}
            title={SETTINGS_TEXTS.outputDirectoryTitle}
            disabled
          />
          <Button variant="secondary" onClick={() => void choose()}>
            {SETTINGS_TEXTS.choose}
          </Button>
        </div>
      </SettingsRow>
      <PdfPageSettings pageFormat={shown.pageFormat} tasksPerPage={shown.tasksPerPage} onChange={writePage} />
    </>
  );
});

/** The ticket font sizes beside the live preview. */
const FilesFonts = observer(function FilesFonts() {
  const { configuration } = useRootStore();
  const image = useDerived(() => (storedFiles(configuration) ?? FILES_FALLBACK).image);
  const fonts = sizes(image?.fonts, getDefaultImageConfig().fonts);
  const preview: ImageConfig = {
    dpi: image?.dpi ?? FILES_FALLBACK.image.dpi,
    widthMm: image?.widthMm ?? FILES_FALLBACK.image.widthMm,
    ...PREVIEW_PADDINGS,
    forceBinaryColors: false,
    fonts,
  };
  return (
    <PreviewColumns options={preview}>
      <TableSettingRows rows={IMAGE_FONT_ROWS} values={fonts} path={FONTS} write={(fields) => configuration.updateCurrentImageFonts(fields)} />
    </PreviewColumns>
  );
});

export function FilesSettingsPanel() {
  return (
    <div className="print-settings__panel" data-panel="files">
      <FilesRows />
      <FilesFonts />
    </div>
  );
}
