// The settings file's entries and the stored secrets, asked for by the page's
// first code. Their answers then come ahead of the start-up document's text:
// asked for later, they would wait behind its transfer.
import { getSecret } from './credential-store';
import { SECRET_MEMBERS } from './secret-members';
import { SETTINGS_FILE, SettingsStore } from './settings-service';

export interface SettingsReadAhead {
  readonly store: Promise<SettingsStore>;
  /** The stored value of each key the file holds. */
  readonly entries: Promise<ReadonlyMap<string, unknown>>;
  /** The stored secret of each secret member's key. */
  readonly secrets: ReadonlyMap<string, Promise<string | null>>;
}

let ahead: SettingsReadAhead | undefined;

/** The stored value of each key the file holds, in one request. */
export function storedEntries(store: SettingsStore): Promise<ReadonlyMap<string, unknown>> {
  return store.entries().then((list) => new Map(list));
}

/** Asks for the settings and the secrets; resolves once every answer is in, whether or not it failed. */
export function beginSettingsReadAhead(): Promise<void> {
  const store = SettingsStore.open(SETTINGS_FILE);
  const entries = store.then(storedEntries);
  const secrets = new Map(SECRET_MEMBERS.map((member) => [member.key, getSecret(member.key)]));
  ahead = { store, entries, secrets };
  const answers = [store, entries, ...secrets.values()];
  // Each failure is the load's to report, as if it had asked itself.
  for (const answer of answers) answer.catch(() => undefined);
  return Promise.allSettled(answers).then(() => undefined);
}

/** The settings read ahead, taken once by the load; undefined when none was begun. */
export function takeSettingsReadAhead(): SettingsReadAhead | undefined {
  const taken = ahead;
  ahead = undefined;
  return taken;
}
