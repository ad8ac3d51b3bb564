import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PrintItem } from '../items/print-item';
import { FakeSurfaces } from '../render/testing/fake-surfaces';
import type { ExportFiles } from './export-files';
import { exportFileName, outputPath } from './file-name';
import { pageGeometry, placeTicket } from './page-geometry';
import { PagesService } from './pages-service';
import { PdfExportService, type ExportSettings } from './pdf-export-service';
import { SingleImageService } from '../render/single-image-service';

const tickets = (n: number): PrintItem[] => Array.from({ length: n }, (_, i) => ({ id: `i${i}`, title: `Task ${i}`, checklist: [], breadcrumb: [] }));
const settings: ExportSettings = { outputDirectory: '/out', openAfterExport: false, pageFormat: 'A4', tasksPerPage: '2x4' };
const at = new Date(2025, 2, 7, 9, 5, 2);
const target = '/out/quorvane-2025-03-07-09-05-02.pdf';

/** An in-memory file system that records each call; `fail` makes one operation reject with a host text. */
function memoryFiles(existing: string[] = []) {
  const files = new Map<string, Uint8Array[]>(existing.map((p) => [p, []]));
  const calls: string[] = [];
  const fail = new Map<string, string>();
  const check = (op: string) => {
    if (fail.has(op)) throw fail.get(op);
  };
  const api: ExportFiles = {
    async exists(path) {
      calls.push(`exists ${path}`);
      return files.has(path);
    },
    async remove(path) {
      calls.push(`remove ${path}`);
      check('remove');
      files.delete(path);
    },
    async write(path, bytes, append) {
      calls.push(append ? `append ${path}` : `write ${path}`);
      files.set(path, [...(append ? (files.get(path) ?? []) : []), bytes]);
      check('write');
    },
    async rename(from, to) {
      calls.push(`rename ${from} ${to}`);
      check('rename');
      files.set(to, files.get(from)!);
      files.delete(from);
    },
    async open(path) {
      calls.push(`open ${path}`);
      check('open');
    },
  };
  const text = (path: string) => new TextDecoder('latin1').decode(Buffer.concat(files.get(path)!));
  return { api, files, calls, fail, text };
}

const exporter = (files: ExportFiles, change: Partial<ExportSettings> = {}) =>
  new PdfExportService({ ...settings, ...change }, { files, surfaces: new FakeSurfaces(), now: () => at });

afterEach(() => vi.restoreAllMocks());

describe('the exported file', () => {
  it('is named after the local time', () => {
    expect(exportFileName(at)).toBe('quorvane-2025-03-07-09-05-02.pdf');
  });

  it.each([
    ['/out', '/out/x.pdf'],
    ['/out/', '/out/x.pdf'],
    ['C:\\out\\', 'C:\\out\\x.pdf'],
    ['', 'x.pdf'],
  ])('in the folder %j is %j', (folder, path) => {
    expect(outputPath(folder, 'x.pdf')).toBe(path);
  });
});

describe('PdfExportService', () => {
  it('writes the pages into a temporary file, one at a time, and renames it over the target', async () => {
    const fs = memoryFiles([`${target}.tmp`]);
    await exporter(fs.api).print(tickets(9));
    expect(fs.calls).toEqual([
      `exists ${target}.tmp`,
      `remove ${target}.tmp`,
      `write ${target}.tmp`,
      `append ${target}.tmp`,
      `append ${target}.tmp`,
      `append ${target}.tmp`,
      `rename ${target}.tmp ${target}`,
    ]);
    expect([...fs.files.keys()]).toEqual([target]);
    const pdf = fs.text(target);
    expect(pdf.match(/JPEG 1678x2374/g)).toHaveLength(2);
    expect(pdf).toContain('/Count 2');
  });

  it.each([
    ['write', 'write failed for path /out/x: No space left on device'],
    ['rename', 'rename failed for path a to b: Permission denied'],
  ])('removes the temporary file when the %s fails and reports the host text', async (op, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fs = memoryFiles();
    fs.fail.set(op, text);
    await expect(exporter(fs.api).print(tickets(1))).rejects.toThrow(`File saving failed: ${text}`);
    expect(fs.files.size).toBe(0);
    expect(fs.calls.at(-1)).toBe(`remove ${target}.tmp`);
    expect(console.error).toHaveBeenCalledWith('Failed to save files:', text);
  });

  it('writes nothing for an empty list, and fails before writing on an unknown page format', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fs = memoryFiles();
    await exporter(fs.api).print([]);
    await expect(exporter(fs.api, { pageFormat: 'B5' }).print(tickets(1))).rejects.toThrow('File saving failed: Unknown page format: B5');
    expect(fs.calls).toEqual([]);
  });

  it('opens the file when asked; a failure to open is logged and the export succeeds', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fs = memoryFiles();
    fs.fail.set('open', 'Failed to open');
    await exporter(fs.api, { openAfterExport: true }).print(tickets(1));
    expect(fs.calls.at(-1)).toBe(`open ${target}`);
    expect(error).toHaveBeenCalledWith('Failed to open exported PDF:', 'Failed to open');
    expect(fs.files.has(target)).toBe(true);
  });

  it('renders with the fallback image settings when the block has none', () => {
    const service = exporter(memoryFiles().api);
    expect(service.singleImageService.imageConfig).toEqual({ dpi: 203, widthMm: 58, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } });
    expect(service.pagesService.pageConfig).toEqual({ tasksPerPage: '2x4', pageFormat: 'A4', dpi: 203, marginMm: 10, columnGapMm: 8 });
  });
});

describe('PagesService', () => {
  it('cuts the tickets into pages of the grid, the last one holding the rest in its first cell', async () => {
    const surfaces = new FakeSurfaces();
    const config = { dpi: 40, widthMm: 58, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } };
    const pageConfig = { pageFormat: 'A4', tasksPerPage: '2x4', dpi: 40 };
    const pages = await new PagesService(new SingleImageService(config, surfaces), pageConfig, surfaces).convertToPages(tickets(9));
    const page = pageGeometry(pageConfig);
    expect(pages.map((p) => [p.width, p.height])).toEqual([[page.width, page.height], [page.width, page.height]]);
    const drawn = surfaces.created.filter((s) => s.width === page.width);
    expect(drawn.map((p) => p.putImages.length)).toEqual([8, 1]);
    const [last] = drawn[1].putImages;
    expect(last).toEqual(placeTicket(0, last.width, last.height, page));
    expect(surfaces.created.every((s) => s.released)).toBe(true);
  });

  it('shrinks a ticket taller than its cell on a surface of its own', async () => {
    const surfaces = new FakeSurfaces();
    const config = { dpi: 203, widthMm: 58, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } };
    const service = new PagesService(new SingleImageService(config, surfaces), { pageFormat: 'A4', tasksPerPage: '2x8', dpi: 203 }, surfaces);
    const tall = { data: new Uint8ClampedArray(464 * 1200 * 4), width: 464, height: 1200 };
    service.composePage([tall]);
    const page = surfaces.created.find((s) => s.width === 1678)!;
    expect(page.images.map(({ source, ...at }) => [source.width, source.height, at])).toEqual([[464, 1200, { x: 80 + 321, y: 80, width: 85, height: 220 }]]);
  });
});
