// The keys that ask to empty the trash: the action table's modifier for the
// platform (meta on macOS, Ctrl elsewhere) with Delete or Backspace, Shift or not.
import { ActionTable } from '../../input/actionTable';
import { isMacPlatform, platformKeys } from '../../input/platform';

export function isEmptyTrashKey(event: Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey'>, isMac = isMacPlatform()): boolean {
  const modifier = isMac ? event.metaKey : event.ctrlKey;
  return modifier && (event.key === 'Delete' || event.key === 'Backspace');
}

/** The key hint of the "Empty Trash" button: the fixed hint on macOS, the action table's keys elsewhere. */
export function emptyTrashHint(isMac = isMacPlatform()): string {
  return isMac ? 'meta+shift+delete' : platformKeys(ActionTable.TrashMenuEmptyTrash, false);
}
