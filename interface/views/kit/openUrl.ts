// Opens an address in the system browser through the host's URL opener.

import { invoke } from '../../core/host';

export function openUrl(url: string): Promise<void> {
  return invoke<void>('plugin:opener|open_url', { url });
}
