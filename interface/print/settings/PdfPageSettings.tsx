// The page rows of the PDF panel: paper size and the grid of tickets per page.
import { PAGE_FORMAT_OPTIONS, TASKS_PER_PAGE_OPTIONS } from './options';
import { SelectSettingRow } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';

export interface PdfPageChange {
  pageFormat?: string;
  tasksPerPage?: string;
}

export interface PdfPageSettingsProps {
  pageFormat: string;
  tasksPerPage: string;
  /** Called with the one key that changed. */
  onChange: (change: PdfPageChange) => void;
}

const PATH = ['files'];

export function PdfPageSettings({ pageFormat, tasksPerPage, onChange }: PdfPageSettingsProps) {
  return (
    <>
      <SelectSettingRow
        label={SETTINGS_TEXTS.pageFormat}
        description={SETTINGS_TEXTS.pageFormatDescription}
        path={PATH}
        field="pageFormat"
        value={pageFormat}
        options={PAGE_FORMAT_OPTIONS}
        write={onChange}
      />
      <SelectSettingRow
        label={SETTINGS_TEXTS.tasksPerPage}
        description={SETTINGS_TEXTS.tasksPerPageDescription}
        path={PATH}
        field="tasksPerPage"
        value={tasksPerPage}
        options={TASKS_PER_PAGE_OPTIONS}
        write={onChange}
      />
    </>
  );
}
