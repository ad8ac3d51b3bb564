// In-memory files and queued dialog answers on top of the core's fake host.
import { fakeHost, writtenAnswer, writtenContent } from '../../core/testing/fake-host';

export const files = new Map<string, string>();
/** Answers of the next open and save dialogs, in order; null cancels. */
export const dialogAnswers: (string | null)[] = [];
/** Host commands seen, in order (settings store commands left out). */
export const calls: { cmd: string; args: Record<string, unknown> }[] = [];

function record(cmd: string, args: Record<string, unknown>) {
  calls.push({ cmd, args: structuredClone(args) });
}

function nextAnswer(): string | null {
  if (dialogAnswers.length === 0) throw new Error('No dialog answer queued');
  return dialogAnswers.shift()!;
}

/** Resets the fake host and installs the dialog and file commands. */
export function installFilesHost(): void {
  fakeHost.reset();
  files.clear();
  dialogAnswers.length = 0;
  calls.length = 0;
  const on = (cmd: string, handler: (args: Record<string, unknown>) => unknown) =>
    fakeHost.overrides.set(cmd, (args) => {
      record(cmd, args);
      return handler(args);
    });
  on('plugin:dialog|open', nextAnswer);
  on('plugin:dialog|save', nextAnswer);
  on('plugin:fs|read_text_file', ({ path }) => {
    const text = files.get(path as string);
    if (text === undefined) throw `Failed to read ${path as string}: No such file or directory (os error 2)`;
    return text;
  });
  on('plugin:fs|write_text_file', ({ path, data }) => {
    files.set(path as string, data as string);
    return null;
  });
  on('atomic_write', (args) => {
    const content = writtenContent(args);
    fakeHost.writes.push({ filePath: args.filePath as string, content });
    files.set(args.filePath as string, content);
    return writtenAnswer(args);
  });
  on('plugin:fs|open_document', ({ filePath }) => (files.has(filePath as string) ? `stamp of ${filePath as string}` : ''));
}
