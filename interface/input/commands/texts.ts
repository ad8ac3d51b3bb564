// Texts of the command runner.

export const TEXT = {
  commandNotBuilt: (commandId: string) => `No command is built for ${commandId}`,
  commandFailed: (commandId: string) => `Command ${commandId} failed:`,
} as const;
