// The one place where key values of keyboard events are read.

export type KeyValueEvent = Pick<KeyboardEvent, 'key' | 'code'>;

/**
 * The key value of a keyboard event. WebKitGTK reports Shift+Tab (GDK's ISO_Left_Tab)
 * with key "Unidentified" and code "Tab"; that press is read as "Tab". Every key handler
 * (the shortcut registry and the dialogs' own handlers) reads keys through this function.
 */
export function normalizeKey(event: KeyValueEvent): string {
  if (event.key === 'Unidentified' && event.code === 'Tab') return 'Tab';
  return event.key;
}
