// The keyboard pattern shared by the list dialogs: ArrowDown or Tab moves the
// highlight down, ArrowUp or Shift+Tab up, both stopping at the ends.
import { normalizeKey, type KeyValueEvent } from '../../input/keys';

export type ListKey = 'down' | 'up' | 'enter' | 'escape' | 'space';

type KeyEvent = KeyValueEvent & Pick<KeyboardEvent, 'shiftKey' | 'ctrlKey' | 'metaKey' | 'altKey'>;

/** What a key press means to a list dialog; null for any other key. */
export function listKey(event: KeyEvent): ListKey | null {
  const key = normalizeKey(event);
  switch (key) {
    case 'ArrowDown':
      return 'down';
    case 'ArrowUp':
      return 'up';
    case 'Tab':
      return event.shiftKey ? 'up' : 'down';
    case 'Enter':
      return 'enter';
    case 'Escape':
      return 'escape';
    case ' ':
      return 'space';
    default:
      return null;
  }
}

/** The highlight after one step, kept within a list of `count` rows. */
export function stepHighlight(index: number, key: 'down' | 'up', count: number): number {
  if (count <= 0) return 0;
  const next = key === 'down' ? index + 1 : index - 1;
  return Math.min(Math.max(next, 0), count - 1);
}
