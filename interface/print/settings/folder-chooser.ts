// The folder chooser of the host's dialog service.
import { invoke } from '../../core/host';

/** The chosen folder's path, or nothing when the user cancels. */
export async function pickFolder(title: string): Promise<string | null> {
  const path = await invoke<string | string[] | null>('plugin:dialog|open', { directory: true, multiple: false, title });
  const chosen = Array.isArray(path) ? path[0] : path;
  return typeof chosen === 'string' && chosen !== '' ? chosen : null;
}
