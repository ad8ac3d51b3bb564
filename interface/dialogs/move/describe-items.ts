// The picker's description: what is being moved or restored.
import type { Pool } from '../../core/pool';
import { MOVE_TEXT, QUOTE_MAX } from './texts';

/** The item's text for a quotation: cut to 25 characters (whole code points) and "..." when longer. */
export function quotedText(text: string): string {
  if (text === '') return MOVE_TEXT.untitled;
  // Enough units for one character more than the quotation holds.
  const characters = Array.from(text.slice(0, 2 * (QUOTE_MAX + 1)));
  return characters.length > QUOTE_MAX ? characters.slice(0, QUOTE_MAX).join('') + '...' : text;
}

export function pickerDescription(pool: Pool, mode: 'move' | 'restore', ids: readonly string[]): string {
  const lead = mode === 'restore' ? MOVE_TEXT.restoreLead : MOVE_TEXT.moveLead;
  if (ids.length === 1) return `${lead}"${quotedText(pool.getItemById(ids[0])?.text ?? '')}"`;
  return lead + MOVE_TEXT.selectedItems(ids.length);
}
