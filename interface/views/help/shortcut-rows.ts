// The rows of the shortcuts panel: the action-table entries marked for the
// contextual help that apply in a context, in table order.
import type { Context } from '../../core/contexts';
import { ACTION_ENTRIES, type ActionEntry } from '../../input/actionTable';

export type ShortcutEntry = Extract<ActionEntry, { type: 'Keyboard' | 'Mouse' }>;

/** Keyboard entries, and mouse entries that need a modifier; both marked for the help. */
function isListed(entry: ActionEntry): entry is ShortcutEntry {
  if (!entry.showInContextualHelp) return false;
  if (entry.type === 'Keyboard') return true;
  return entry.type === 'Mouse' && (entry.winModifier !== '' || entry.macModifier !== '');
}

export function shortcutRows(context: Context): readonly ShortcutEntry[] {
  return ACTION_ENTRIES.filter((entry): entry is ShortcutEntry => entry.context.includes(context) && isListed(entry));
}
