// The printing services, published to end-to-end tests and benchmarks under automation.
import { exposeForTests } from '../core/host';
import { PagesService, PdfExportService, hostFiles } from './pdf';
import { bluetoothEncoderOptions, encodeDirectTickets, encodeImageTickets, receiptEncoderOptions } from './receipt';
import { SingleImageService, renderTicketImage } from './render';
import { PrintService } from './service';
import { canvasSurfaces } from './render/surface';

export function exposePrintForTests(): void {
  exposeForTests('print', {
    renderTicketImage,
    SingleImageService,
    PagesService,
    PdfExportService,
    hostFiles,
    canvasSurfaces,
    encodeDirectTickets,
    encodeImageTickets,
    receiptEncoderOptions,
    bluetoothEncoderOptions,
    PrintService,
  });
}
