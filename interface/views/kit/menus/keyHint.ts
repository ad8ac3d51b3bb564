// The key hint of a menu entry: the keys of its trigger row for the current platform, when
// that row is a keyboard row with keys on both platforms.

import { ActionTable, type ActionName } from '../../../input/actionTable';
import { isMacPlatform, platformKeys } from '../../../input/platform';

export function keyHint(trigger: ActionName | undefined, isMac: boolean = isMacPlatform()): string | null {
  if (trigger === undefined || !Object.hasOwn(ActionTable, trigger)) return null;
  const entry = ActionTable[trigger];
  if (entry.type !== 'Keyboard' || entry.winKeys === '' || entry.macKeys === '') return null;
  return platformKeys(entry, isMac);
}
