// The keys that ask to empty the trash: the platform's command modifier (meta
// on macOS, Ctrl elsewhere, as the action table has it) with Delete or
// Backspace, Shift or not.
import { isMacPlatform } from '../../input/platform';

export function isEmptyTrashKey(event: Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey'>, isMac = isMacPlatform()): boolean {
  const modifier = isMac ? event.metaKey : event.ctrlKey;
  return modifier && (event.key === 'Delete' || event.key === 'Backspace');
}

/** The key hint of the "Empty Trash" button. */
export function emptyTrashHint(isMac = isMacPlatform()): string {
  return isMac ? 'meta+shift+delete' : 'ctrl+shift+delete';
}
