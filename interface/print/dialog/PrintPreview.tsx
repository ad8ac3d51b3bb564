// The left half of the dialog: the tickets or pages as they will print, a
// spinner while they are drawn, or a note that nothing would print.
import { FontIcon } from '../../views/kit/FontIcon';
import { ScrollPane } from '../../views/kit/ScrollPane';
import type { PrintPreviewConfig } from '../service/preview-config';
import type { PagePreview } from '../service/print-preview';
import { DIALOG_TEXTS } from './texts';

export interface PrintPreviewProps {
  pagePreviews: readonly PagePreview[];
  isPreviewLoading: boolean;
  printConfig: PrintPreviewConfig;
}

export function PrintPreview({ pagePreviews, isPreviewLoading, printConfig }: PrintPreviewProps) {
  if (printConfig.mode === 'none') return null;
  if (isPreviewLoading) {
    return (
      <div className="print-preview__centre">
        <FontIcon name="spinner" className="fa-spin print-preview__spinner" />
      </div>
    );
  }
  if (pagePreviews.length === 0) {
    return (
      <div className="print-preview__centre print-preview__empty">
        <FontIcon name="filter-circle-xmark" className="print-preview__empty-icon" />
        <p>{DIALOG_TEXTS.nothingToPrint}</p>
      </div>
    );
  }
  const cutMarks = printConfig.mode === 'single_images';
  return (
    <ScrollPane className="print-preview__scroll">
      {pagePreviews.map((preview) => (
        <div key={preview.id} className="print-preview__block" data-preview={preview.id}>
          <img
            className="print-preview__image"
            src={preview.imageUrl}
            width={preview.dimensions.width}
            height={preview.dimensions.height}
            alt=""
            draggable={false}
          />
          {cutMarks && (
            <div className="print-preview__cut">
              <FontIcon name="scissors" style="regular" className="print-preview__scissors" />
            </div>
          )}
        </div>
      ))}
    </ScrollPane>
  );
}
