// Settings members that are secrets: they live in the credential store,
// never in the settings file. The file's form of a setting lacks them; the
// live settings carry them, merged back at load.
import { deleteSecret, getSecret, setSecret } from './credential-store';
import { SECRET_MEMBERS, type SecretMember } from './secret-members';
import type { SettingKey } from './settings-schema';
import { TEXT, errorText } from './texts';


type Block = Record<string, unknown>;

function isPlainObject(value: unknown): value is Block {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The record that holds the member's text, or undefined. */
function holder(member: SecretMember, value: unknown): Block | undefined {
  let node: unknown = value;
  for (const name of member.path.slice(0, -1)) node = isPlainObject(node) ? node[name] : undefined;
  return isPlainObject(node) ? node : undefined;
}

function leaf(member: SecretMember): string {
  return member.path[member.path.length - 1];
}

/** The member's text in a setting's value, or undefined when it has none. */
export function readSecret(member: SecretMember, value: unknown): string | undefined {
  const record = holder(member, value);
  const secret = record?.[leaf(member)];
  return typeof secret === 'string' ? secret : undefined;
}

/** A copy of value along the member's path with the holder replaced by change(holder). */
function rewrite(member: SecretMember, value: unknown, change: (record: Block) => Block): unknown {
  const walk = (node: unknown, depth: number): unknown => {
    if (!isPlainObject(node)) return node;
    if (depth === member.path.length - 1) return change(node);
    const name = member.path[depth];
    if (!(name in node)) return node;
    return { ...node, [name]: walk(node[name], depth + 1) };
  };
  return walk(value, 0);
}

/** The value without the member; untouched when it has none. */
export function withoutSecret(member: SecretMember, value: unknown): unknown {
  if (holder(member, value)?.[leaf(member)] === undefined) return value;
  return rewrite(member, value, (record) => {
    const { [leaf(member)]: _removed, ...rest } = record;
    return rest;
  });
}

/** The value with the member's text set, when the record that holds it exists. */
export function withSecret(member: SecretMember, value: unknown, secret: string): unknown {
  return rewrite(member, value, (record) => ({ ...record, [leaf(member)]: secret }));
}

/** The form of a setting's value that the settings file receives. */
export function fileForm(key: SettingKey, value: unknown): unknown {
  let out = value;
  for (const member of SECRET_MEMBERS) if (member.setting === key) out = withoutSecret(member, out);
  return out;
}

export function hasSecretMembers(key: SettingKey): boolean {
  return SECRET_MEMBERS.some((member) => member.setting === key);
}

/**
 * Keeps the secret members in the credential store. At load it merges the
 * stored secrets into the settings and moves a secret still found in the
 * file into the store; afterwards it writes a member whenever its live text
 * differs from the last one written or loaded. When the store cannot keep a
 * secret, the secret stays in memory for this session and the user is told once.
 */
export interface SecretNotice {
  /** What the user calls the secret. */
  name: string;
  /** The credential store's text. */
  cause: string;
}

export class SecretKeeper {
  /** told: called once, the first time the store cannot keep a secret. */
  constructor(private readonly told: (notice: SecretNotice) => void) {}

  /** Per key: the text last written or loaded (null: none); absent while unknown. */
  private readonly baseline = new Map<string, string | null>();
  /** Keys whose secret came from the file and could not be moved: the next write tries again. */
  private readonly unmoved = new Set<string>();
  private readonly wanted = new Map<string, string | null>();
  private readonly writing = new Map<string, Promise<void>>();
  private readonly lookups = new Map<string, Promise<string | null>>();
  private hasTold = false;

  /**
   * Starts reading the stored secrets, so that the reads of the settings file run meanwhile; a
   * read already asked for (by key) is taken instead of a new one.
   */
  begin(asked?: ReadonlyMap<string, Promise<string | null>>): void {
    for (const member of SECRET_MEMBERS) {
      if (this.lookups.has(member.key)) continue;
      const lookup = asked?.get(member.key) ?? getSecret(member.key);
      lookup.catch(() => undefined);  // read, or reported, by load
      this.lookups.set(member.key, lookup);
    }
  }

  /**
   * Merges the stored secrets into the settings read from the file ({key:
   * value}). Answers the settings and the keys whose file entry still holds a
   * secret that is now in the store, to be written again without it.
   */
  async load(loaded: Block): Promise<{ settings: Block; moved: SettingKey[] }> {
    let settings = loaded;
    const moved: SettingKey[] = [];
    for (const member of SECRET_MEMBERS) {
      const value = settings[member.setting];
      const inFile = readSecret(member, value);
      if (inFile !== undefined) {
        try {
          await setSecret(member.key, member.label, inFile);
          this.baseline.set(member.key, inFile);
          if (!moved.includes(member.setting)) moved.push(member.setting);
        } catch (error) {
          this.unmoved.add(member.key);
          this.unavailable(member, errorText(error));
        }
        continue;
      }
      try {
        const stored = await (this.lookups.get(member.key) ?? getSecret(member.key));
        this.baseline.set(member.key, stored);
        if (stored !== null) settings = { ...settings, [member.setting]: withSecret(member, value, stored) };
      } catch (error) {
        console.warn(TEXT.secretLookupFailed(member.key), errorText(error));
      }
    }
    return { settings, moved };
  }

  /**
   * Called once the loaded settings are final (repaired or not): a secret
   * whose lookup failed takes the live text as its baseline, so that only a
   * later change is written and the stored one is never replaced by a default.
   */
  settle(settings: Block): void {
    for (const member of SECRET_MEMBERS) {
      if (this.baseline.has(member.key) || this.unmoved.has(member.key)) continue;
      this.baseline.set(member.key, readSecret(member, settings[member.setting]) ?? null);
    }
  }

  /** Writes the members of a setting whose text changed since last written or loaded. */
  persist(key: SettingKey, value: unknown): void {
    for (const member of SECRET_MEMBERS) {
      if (member.setting !== key) continue;
      const secret = readSecret(member, value) ?? null;
      if (this.baseline.has(member.key) && this.baseline.get(member.key) === secret) continue;
      this.baseline.set(member.key, secret);
      this.unmoved.delete(member.key);
      this.wanted.set(member.key, secret);
      if (!this.writing.has(member.key)) this.writing.set(member.key, this.drain(member));
    }
  }

  /** Resolves once no write of a secret is in flight. */
  async settled(): Promise<void> {
    while (this.writing.size > 0) await Promise.all(this.writing.values());
  }

  /** One write at a time per member; changes made meanwhile coalesce into the latest. */
  private async drain(member: SecretMember): Promise<void> {
    while (this.wanted.has(member.key)) {
      const secret = this.wanted.get(member.key) ?? null;
      this.wanted.delete(member.key);
      try {
        if (secret === null) await deleteSecret(member.key);
        else await setSecret(member.key, member.label, secret);
      } catch (error) {
        this.unavailable(member, errorText(error));
      }
    }
    this.writing.delete(member.key);
  }

  private unavailable(member: SecretMember, cause: string): void {
    console.warn(TEXT.secretNotSaved(member.key), cause);
    if (this.hasTold) return;
    this.hasTold = true;
    this.told({ name: member.name, cause });
  }
}
