// The number of printed lines of a ticket list: each ticket's title, breadcrumb entries and checklist lines.
import type { PrintItem } from './print-item';

export function countPrintLines(items: readonly PrintItem[]): number {
  let lines = 0;
  for (const item of items) lines += 1 + item.breadcrumb.length + item.checklist.length;
  return lines;
}
