// The keyboard and mouse shortcuts of one context, from the action table.
import type { Context } from '../../core/contexts';
import type { MouseActionEntry } from '../../input/actionTable';
import { isMacPlatform, platformKeys, platformModifier } from '../../input/platform';
import { KeyCap, ShortcutKeys } from '../../input/ShortcutKeys';
import { shortcutRows, type ShortcutEntry } from './shortcut-rows';
import { HELP_TEXT } from './texts';

/** A mouse outline; the pressed button is filled. */
function MouseGlyph({ button }: { button: 'left' | 'right' }) {
  return (
    <svg className="help-mouse" data-button={button} width="12" height="16" viewBox="0 0 12 16" aria-hidden="true">
      <rect x="0.75" y="0.75" width="10.5" height="14.5" rx="5.25" fill="none" stroke="currentColor" strokeWidth="1.5" />
      <line x1="6" y1="0.75" x2="6" y2="6.5" stroke="currentColor" strokeWidth="1.5" />
      <line x1="0.75" y1="6.5" x2="11.25" y2="6.5" stroke="currentColor" strokeWidth="1.5" />
      <path
        d={button === 'left' ? 'M6 1.5 A4.5 4.5 0 0 0 1.5 6 L6 6 Z' : 'M6 1.5 A4.5 4.5 0 0 1 10.5 6 L6 6 Z'}
        fill="currentColor"
      />
    </svg>
  );
}

function MouseInput({ entry, isMac }: { entry: MouseActionEntry; isMac: boolean }) {
  const modifier = platformModifier(entry, isMac);
  return (
    <span className="help-shortcut__mouse">
      <KeyCap isMac={isMac}>
        <MouseGlyph button={entry.mouseButton === 'primary' ? 'left' : 'right'} />
      </KeyCap>
      {modifier !== '' && <ShortcutKeys shortcut={modifier} isMac={isMac} />}
    </span>
  );
}

function ShortcutRow({ entry, isMac }: { entry: ShortcutEntry; isMac: boolean }) {
  return (
    <div className="help-shortcut" data-action={entry.name}>
      <span className="help-shortcut__description">{entry.description}</span>
      {entry.type === 'Keyboard' ? (
        <ShortcutKeys shortcut={platformKeys(entry, isMac)} isMac={isMac} />
      ) : (
        <MouseInput entry={entry} isMac={isMac} />
      )}
    </div>
  );
}

export function ShortcutsPanel({ context }: { context: Context }) {
  const rows = shortcutRows(context);
  if (rows.length === 0) return <p className="help-empty">{HELP_TEXT.noShortcuts}</p>;
  const isMac = isMacPlatform();
  return (
    <div className="help-shortcuts">
      {rows.map((entry) => (
        <ShortcutRow key={entry.name} entry={entry} isMac={isMac} />
      ))}
    </div>
  );
}
