// Whether the modifier of a mouse action is held, as the held-key tracker sees it.
import { ActionTable, type MouseActionEntry } from '../../input/actionTable';
import { platformModifier } from '../../input/platform';
import { isHotkeyPressed } from '../../input/pressedKeys';

type MouseActionName = 'ExtendSelectionWithMouse' | 'AddToSelectionWithMouse' | 'DuplicateSelectionWithDrag';

export function isModifierHeld(action: MouseActionName): boolean {
  const modifier = platformModifier(ActionTable[action] as MouseActionEntry);
  return modifier !== '' && isHotkeyPressed(modifier);
}
