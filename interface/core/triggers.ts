// The action that caused a command or a transaction, recorded by name.
// The action table names every one; these are the ones the core raises itself.

export type Trigger = string;

export const TRIGGERS = {
  saveFile: 'SaveFileWithTransaction',
  applyInverse: 'applyInverse',
  clearPool: 'clearPool',
} as const satisfies Record<string, Trigger>;
