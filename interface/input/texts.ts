// Error texts of the keyboard and pointer plumbing.

export const NO_HOTKEYS_PROVIDER = 'useHotkeysContext must be used within a HotkeysProvider';
export const NO_EVENT_LISTENER_SUPPORT = 'Element does not support addEventListener';
