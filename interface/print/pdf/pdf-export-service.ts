// The "files" printing mode: tickets laid out on pages and written as one PDF
// document into the output folder, then opened when asked. Each page is drawn,
// encoded and written before the next one is drawn, into a temporary file that
// is renamed over the target at the end, or removed when anything fails.
import { errorMessage } from '../error-message';
import type { PrintItem } from '../items/print-item';
import type { ImageConfig } from '../render/image-config';
import { SingleImageService } from '../render/single-image-service';
import { canvasSurfaces, type SurfaceFactory } from '../render/surface';
import { hostFiles, type ExportFiles } from './export-files';
import { exportFileName, outputPath } from './file-name';
import { pageSizeMm } from './page-formats';
import { PAGE_DEFAULTS } from './page-geometry';
import { PagesService } from './pages-service';
import { PdfWriter } from './pdf-writer';
import { TEXT } from './texts';

/** The `files` block of the printing settings, copied when the print starts. */
export interface ExportSettings {
  outputDirectory: string;
  openAfterExport: boolean;
  pageFormat: string;
  tasksPerPage?: string;
  image?: ImageConfig;
}

/** The image settings of an export whose block has none: the renderer's pixel paddings apply. */
export const EXPORT_IMAGE_DEFAULTS: ImageConfig = {
  dpi: 203,
  widthMm: 58,
  fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
};

export const JPEG_QUALITY = 0.95;

export interface ExportDependencies {
  files: ExportFiles;
  surfaces: SurfaceFactory;
  now: () => Date;
}

export class PdfExportService {
  readonly singleImageService: SingleImageService;
  readonly pagesService: PagesService;
  private readonly dependencies: ExportDependencies;

  constructor(
    readonly settings: ExportSettings,
    dependencies: Partial<ExportDependencies> = {},
  ) {
    this.dependencies = { files: hostFiles, surfaces: canvasSurfaces, now: () => new Date(), ...dependencies };
    const image = settings.image ?? EXPORT_IMAGE_DEFAULTS;
    this.singleImageService = new SingleImageService(image, this.dependencies.surfaces);
    this.pagesService = new PagesService(
      this.singleImageService,
      {
        tasksPerPage: settings.tasksPerPage,
        pageFormat: settings.pageFormat,
        dpi: image.dpi,
        marginMm: PAGE_DEFAULTS.MARGIN_MM,
        columnGapMm: PAGE_DEFAULTS.COLUMN_GAP_MM,
      },
      this.dependencies.surfaces,
    );
  }

  async print(items: readonly PrintItem[]): Promise<void> {
    try {
      await this.export(items);
    } catch (error) {
      console.error(TEXT.saveFailedLog, error);
      throw new Error(TEXT.saveFailed + errorMessage(error));
    }
  }

  private async export(items: readonly PrintItem[]): Promise<void> {
    if (items.length === 0) return;
    const size = pageSizeMm(this.settings.pageFormat);
    if (size === undefined) throw new Error(TEXT.unknownPageFormat(this.settings.pageFormat));
    const { files, surfaces, now } = this.dependencies;
    const target = outputPath(this.settings.outputDirectory, exportFileName(now()));
    const temporary = target + TEXT.temporarySuffix;
    const writer = new PdfWriter(size.width, size.height);
    try {
      if (await files.exists(temporary)) await files.remove(temporary);
      await files.write(temporary, writer.start(), false);
      for await (const page of this.pagesService.eachPage(items)) {
        const jpeg = await surfaces.encodeJpeg(page, JPEG_QUALITY);
        await files.write(temporary, writer.page(jpeg, page.width, page.height), true);
      }
      await files.write(temporary, writer.finish(), true);
      await files.rename(temporary, target);
    } catch (error) {
      await removeQuietly(files, temporary);
      throw error;
    }
    if (this.settings.openAfterExport) {
      try {
        await files.open(target);
      } catch (error) {
        console.error(TEXT.openFailedLog, error);
      }
    }
  }
}

/** Clean-up after a failure: a failure to clean up is not reported over the first one. */
async function removeQuietly(files: ExportFiles, path: string): Promise<void> {
  try {
    if (await files.exists(path)) await files.remove(path);
  } catch {
    // the first failure is the one reported
  }
}
