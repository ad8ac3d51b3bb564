// A stand-in for `host.ts` in unit tests: an in-memory settings store and
// credential store, a recorder for `atomic_write`, and per-command overrides. Like the real
// channel it resolves with the value or rejects with exactly the error text.

type Handler = (args: Record<string, unknown>) => unknown;

export const fakeHost = {
  native: false,
  /** The page was loaded again after its web process ended. */
  pageRecovered: false,
  /** The settings file: key to stored JSON value. */
  settings: new Map<string, unknown>(),
  openFails: false,
  failingSetKeys: new Set<string>(),
  writes: [] as { filePath: string; content: string }[],
  overrides: new Map<string, Handler>(),
  /** The build settings the host publishes to the page. */
  buildSettings: new Map<string, string>(),
  /** The credential store: key to secret. */
  secrets: new Map<string, string>(),
  /** The host's text when there is no credential store, else null. */
  secretsUnavailable: null as string | null,
  /** Credential-store commands, in order, with their arguments. */
  secretCalls: [] as { cmd: string; args: Record<string, unknown> }[],
  reset(): void {
    this.buildSettings.clear();
    this.secrets.clear();
    this.secretsUnavailable = null;
    this.secretCalls.length = 0;
    this.native = false;
    this.pageRecovered = false;
    this.settings.clear();
    this.openFails = false;
    this.failingSetKeys.clear();
    this.writes.length = 0;
    this.overrides.clear();
    this.setCalls.length = 0;
  },
  /** Store commands that wrote a key, in order. */
  setCalls: [] as { key: string; value: unknown }[],
};

/** Texts handed over in pieces, by staging id, as the host holds them: the first piece, then the numbered ones. */
const staged = new Map<number, string[]>();
let nextStaging = 1;

function stageTextPiece(args: Record<string, unknown>): number {
  if (args.id === undefined) {
    staged.set(nextStaging, [args.text as string]);
    return nextStaging++;
  }
  const id = args.id as number;
  const pieces = staged.get(id);
  if (pieces === undefined) throw `No text is staged under ${id}`;
  const place = args.index === undefined ? pieces.length : (args.index as number) + 1;
  if (pieces[place] !== undefined) throw `The staged text already has its piece ${place - 1}`;
  pieces[place] = args.text as string;
  return id;
}

/** The whole content of an atomic write: the staged pieces, if any, then its own content. */
export function writtenContent(args: Record<string, unknown>): string {
  if (args.stagedText === undefined) return args.content as string;
  const id = args.stagedText as number;
  const pieces = staged.get(id);
  if (pieces === undefined) throw `No text is staged under ${id}`;
  staged.delete(id);
  const missing = pieces.findIndex((piece) => piece === undefined);
  if (missing >= 0) throw `The staged text lacks its piece ${missing - 1}`;
  return pieces.join('') + (args.content as string);
}

let writeCount = 0;

/** What the host answers for a write: with `lastSeen` given, the new file's stamp (another program's version is never found here). */
export function writtenAnswer(args: Record<string, unknown>): unknown {
  if (args.lastSeen === undefined) return null;
  return { stamp: `stamp of write ${++writeCount}`, keptCopy: null };
}

function answer(cmd: string, args: Record<string, unknown>): unknown {
  const override = fakeHost.overrides.get(cmd);
  if (override !== undefined) return override(args);
  const key = args.key as string;
  switch (cmd) {
    case 'plugin:store|load':
      if (fakeHost.openFails) throw 'Failed to open store';
      return null;
    case 'plugin:store|get':
      return fakeHost.settings.has(key) ? structuredClone(fakeHost.settings.get(key)) : null;
    case 'plugin:store|entries':
      return [...fakeHost.settings].map(([stored, value]) => [stored, structuredClone(value)]);
    case 'plugin:store|set':
      if (fakeHost.failingSetKeys.has(key)) throw `Failed to set ${key}`;
      fakeHost.setCalls.push({ key, value: structuredClone(args.value) });
      fakeHost.settings.set(key, structuredClone(args.value));
      return null;
    case 'plugin:secrets|get':
    case 'plugin:secrets|set':
    case 'plugin:secrets|delete':
      fakeHost.secretCalls.push({ cmd, args: structuredClone(args) });
      if (fakeHost.secretsUnavailable !== null) throw fakeHost.secretsUnavailable;
      if (cmd.endsWith('get')) return fakeHost.secrets.get(key) ?? null;
      if (cmd.endsWith('set')) fakeHost.secrets.set(key, args.secret as string);
      else fakeHost.secrets.delete(key);
      return null;
    case 'plugin:fs|stage_text_piece':
      return stageTextPiece(args);
    case 'plugin:event|emit':
      return null;
    case 'atomic_write':
      fakeHost.writes.push({ filePath: args.filePath as string, content: writtenContent(args) });
      return writtenAnswer(args);
    case 'plugin:fs|open_document':
      return `stamp of ${args.filePath as string}`;
    default:
      throw `Command ${cmd} not found`;
  }
}

export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await answer(cmd, args)) as T;
}

/** Tests have no app scheme: the text goes with the other arguments, as through the channel. */
export function invokeWithText<T = unknown>(cmd: string, args: Record<string, unknown>, name: string, text: string): Promise<T> {
  return invoke<T>(cmd, { ...args, [name]: text });
}

/** Tests have no app scheme: the text answer comes as through the channel. */
export function invokeForText(cmd: string, args: Record<string, unknown> = {}): Promise<string> {
  return invoke<string>(cmd, args);
}

export function isNativeShell(): boolean {
  return fakeHost.native;
}

export function hostPlatform(): string | undefined {
  return 'linux';
}

export function hostArch(): string | undefined {
  return 'x86_64';
}

export function hostPageRecovered(): boolean {
  return fakeHost.pageRecovered;
}

export function hostSetting(name: string): string | undefined {
  return fakeHost.buildSettings.get(name);
}

export async function listen(): Promise<() => Promise<void>> {
  return async () => undefined;
}

/** Tests have nothing to publish to. */
export function exposeForTests(): void {}
