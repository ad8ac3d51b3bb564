// Client of the host's credential store (the desktop's Secret Service): the
// only module that names its commands. Secrets never pass through a log.
import { invoke } from './host';

/** The stored secret of the key, or null when none is stored. */
export function getSecret(key: string): Promise<string | null> {
  return invoke<string | null>('plugin:secrets|get', { key });
}

/** Stores or replaces the secret; label is the name the keyring shows. */
export async function setSecret(key: string, label: string, secret: string): Promise<void> {
  await invoke<null>('plugin:secrets|set', { key, label, secret });
}

/** Removes the secret; removing an absent one succeeds. */
export async function deleteSecret(key: string): Promise<void> {
  await invoke<null>('plugin:secrets|delete', { key });
}
