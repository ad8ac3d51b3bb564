// The key caps of an action-table entry for the current platform.
import { ActionTable, type ActionName, type KeyboardActionEntry } from '../../input/actionTable';
import { isMacPlatform, platformKeys } from '../../input/platform';
import { ShortcutKeys } from '../../input/ShortcutKeys';

export function ActionKeys({ action }: { action: ActionName }) {
  const entry = ActionTable[action];
  if (entry.type !== 'Keyboard') return null;
  const isMac = isMacPlatform();
  return <ShortcutKeys shortcut={platformKeys(entry as KeyboardActionEntry, isMac)} isMac={isMac} />;
}
