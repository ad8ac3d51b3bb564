// Where each header and row of the command menu sits: every kind has one
// height, so the list draws only what is near its visible part.
import {
  MENU_FILE_ROW_HEIGHT_PX,
  MENU_HEADER_HEIGHT_PX,
  MENU_LIST_PADDING_PX,
  MENU_ROW_HEIGHT_PX,
} from '../timings';
import type { MenuResult, MenuResults } from './menu-results';
import { COMMAND_MENU_TEXT as TEXT } from './texts';

export type MenuSlot =
  | { kind: 'header'; key: string; top: number; height: number; title: string }
  | { kind: 'row'; key: string; top: number; height: number; row: MenuResult };

export interface MenuLayout {
  slots: MenuSlot[];
  /** The slot of each row, by the row's running index. */
  rowSlots: MenuSlot[];
  height: number;
}

function rowKey(row: MenuResult): string {
  if (row.kind === 'command') return `c:${row.entry.id}`;
  if (row.kind === 'task') return `t:${row.item.id}`;
  return `f:${row.path}`;
}

export function menuLayout(results: MenuResults): MenuLayout {
  const slots: MenuSlot[] = [];
  const rowSlots: MenuSlot[] = [];
  let top = MENU_LIST_PADDING_PX;
  const header = (title: string) => {
    slots.push({ kind: 'header', key: `h:${title}`, top, height: MENU_HEADER_HEIGHT_PX, title });
    top += MENU_HEADER_HEIGHT_PX;
  };
  const rows = (list: readonly MenuResult[], height: number) => {
    for (const row of list) {
      const slot: MenuSlot = { kind: 'row', key: rowKey(row), top, height, row };
      slots.push(slot);
      rowSlots.push(slot);
      top += height;
    }
  };
  if (results.commands.length > 0) header(TEXT.commands);
  rows(results.commands, MENU_ROW_HEIGHT_PX);
  if (results.tasks.length > 0 && results.showTasksHeader) header(TEXT.tasks);
  rows(results.tasks, MENU_ROW_HEIGHT_PX);
  if (results.recentFiles.length > 0 && results.showRecentFilesHeader) header(TEXT.recentFiles);
  rows(results.recentFiles, MENU_FILE_ROW_HEIGHT_PX);
  return { slots, rowSlots, height: top + MENU_LIST_PADDING_PX };
}

/** The slots that meet the band from `from` to `to`, in list order. */
export function slotsBetween(slots: readonly MenuSlot[], from: number, to: number): MenuSlot[] {
  return slots.filter((slot) => slot.top + slot.height > from && slot.top < to);
}
