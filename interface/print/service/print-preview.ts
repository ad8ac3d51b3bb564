// The preview of a print list: a run per change of the list or the settings;
// a newer run, or the dialog closing, supersedes the one still going, whose
// result is thrown away. The spinner stays until LOADING_DELAY_MS after the run.
// The preview is settled once a run for the open dialog has ended that way, until
// the next reset: what the dialog shows as it opens is then final.
import { action, makeObservable, observable, runInAction } from 'mobx';
import type { PrintItem } from '../items/print-item';
import type { PrintPreviewConfig } from './preview-config';
import { PREVIEW_PIPELINE, type PreviewPipeline } from './preview-pipeline';
import { FLOW_TEXTS } from './texts';
import { LOADING_DELAY_MS } from './timings';

export interface PagePreview {
  /** "image-" or "page-" and the zero-based index. */
  id: string;
  /** Where the view finds the preview's pixels. */
  imageUrl: string;
  dimensions: { width: number; height: number };
  pageNumber: number;
  totalPages: number;
}

export class PrintPreviewModel {
  pagePreviews: readonly PagePreview[] = [];
  isPreviewLoading = false;
  isPreviewSettled = false;

  private current = 0;
  private loadingTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly pipeline: PreviewPipeline = PREVIEW_PIPELINE) {
    makeObservable<PrintPreviewModel, 'show'>(this, {
      pagePreviews: observable.ref,
      isPreviewLoading: observable,
      isPreviewSettled: observable,
      show: action,
      reset: action,
    });
  }

  get previewPageCount(): number {
    return this.pagePreviews.length;
  }

  /** Renders the previews of the newest inputs. */
  async generate(isOpen: boolean, items: readonly PrintItem[], config: PrintPreviewConfig): Promise<void> {
    const run = this.supersede();
    if (!isOpen || items.length === 0) {
      this.show([], false);
      runInAction(() => (this.isPreviewSettled = isOpen));
      return;
    }
    runInAction(() => (this.isPreviewLoading = true));
    const made: PagePreview[] = [];
    try {
      const total = this.pipeline.count(items, config);
      const prefix = config.mode === 'pages' ? 'page-' : 'image-';
      for await (const image of this.pipeline.images(items, config)) {
        if (run !== this.current) break;
        const imageUrl = await this.pipeline.encode(image, config.mode === 'pages' ? 'pages' : 'single_images');
        const index = made.length;
        made.push({ id: prefix + index, imageUrl, dimensions: { width: image.width, height: image.height }, pageNumber: index + 1, totalPages: total });
      }
      if (run === this.current) this.show(made, true);
      else this.release(made);
    } catch (error) {
      console.error(FLOW_TEXTS.previewFailed, error);
      this.release(made);
      if (run === this.current) this.show([], true);
    } finally {
      if (run === this.current) {
        this.loadingTimer = setTimeout(() => {
          if (run !== this.current) return;
          runInAction(() => {
            this.isPreviewLoading = false;
            this.isPreviewSettled = true;
          });
        }, LOADING_DELAY_MS);
      }
    }
  }

  /** Loading off and no previews; a run still going is superseded. */
  reset(): void {
    this.supersede();
    this.show([], false);
    this.isPreviewSettled = false;
  }

  private supersede(): number {
    clearTimeout(this.loadingTimer);
    return ++this.current;
  }

  private show(previews: readonly PagePreview[], loading: boolean): void {
    this.release(this.pagePreviews);
    this.pagePreviews = previews;
    this.isPreviewLoading = loading;
  }

  private release(previews: readonly PagePreview[]): void {
    for (const preview of previews) this.pipeline.release(preview.imageUrl);
  }
}
