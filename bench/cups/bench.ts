// The receipt job of 100 tickets as the receipt mode encodes it (direct print
// type, model epson-tm-t88vi, default sizes), written to the file named by the
// first argument; the tickets themselves as JSON to the file named by the second.
import { writeFileSync } from 'node:fs';
import type { PrintItem } from '../../interface/print/items/print-item';
import { encodeDirectTickets, receiptEncoderOptions } from '../../interface/print/receipt';

const TICKETS = 100;

const items: PrintItem[] = Array.from({ length: TICKETS }, (_, i) => ({
  id: `t${i}`,
  title: `Task ${i + 1}: prepare the order for table ${(i % 12) + 1}`,
  checklist: ['Check the stock', 'Call the supplier', 'Write the label'],
  breadcrumb: ['Restaurant', `Week ${(i % 4) + 1}`],
}));

const bytes = encodeDirectTickets(items, receiptEncoderOptions('epson-tm-t88vi'), {
  breadcrumbSize: 1,
  titleSize: 3,
  checklistSize: 2,
});
writeFileSync(process.argv[2], bytes);
writeFileSync(process.argv[3], JSON.stringify(items));
