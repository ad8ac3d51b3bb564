// The printing services, published to end-to-end tests and benchmarks under automation.
import { exposeForTests } from '../core/host';
import { PagesService, PdfExportService } from './pdf';
import { SingleImageService, renderTicketImage } from './render';

export function exposePrintForTests(): void {
  exposeForTests('print', { renderTicketImage, SingleImageService, PagesService, PdfExportService });
}
