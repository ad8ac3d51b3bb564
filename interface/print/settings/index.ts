// The printing tab of the settings dialog and the pieces its mode panels share.
export { AdvancedOptionsPanel } from './AdvancedOptionsPanel';
export { DirectFontPanel } from './DirectFontPanel';
export { FilesSettingsPanel } from './FilesSettingsPanel';
export { ImageSettingsPanel } from './ImageSettingsPanel';
export { MODE_PANELS, type ModePanel } from './mode-panels';
export { PdfPageSettings } from './PdfPageSettings';
export { PreviewColumns } from './PreviewColumns';
export { PrinterModelSelect } from './PrinterModelSelect';
export { PrintingSettingsPanel } from './PrintingSettingsPanel';
export { PrintTypePanel } from './PrintTypePanel';
export { DIRECT_FONT_SIZES, PRINT_TYPE_OPTIONS } from './options';
export { CheckedSettingRow, NumberSettingRow, SelectSettingRow, TableSettingRows, SwitchSettingRow } from './SettingRows';
export { SettingsTextField } from './SettingsTextField';
export { TicketPreview } from './TicketPreview';
