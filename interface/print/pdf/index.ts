// The page composer and the PDF export.
export { hostFiles, type ExportFiles } from './export-files';
export { exportFileName, outputPath } from './file-name';
export { GRID_COLUMNS, PAGE_SIZES_MM, gridRows, pageCapacity, type PageFormat } from './page-formats';
export { PAGE_DEFAULTS, pageGeometry, placeTicket, type PageConfig, type PageGeometry } from './page-geometry';
export { PagesService, type PageImage } from './pages-service';
export { EXPORT_IMAGE_DEFAULTS, JPEG_QUALITY, PdfExportService, type ExportSettings } from './pdf-export-service';
