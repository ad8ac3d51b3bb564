// The host's plain-text clipboard.
import { invoke } from '../../core/host';

export function writeClipboardText(text: string): Promise<void> {
  return invoke<null>('plugin:clipboard-manager|write_text', { text }).then(() => undefined);
}

/** The clipboard's text; empty when it holds none. */
export async function readClipboardText(): Promise<string> {
  const text = await invoke<string | null>('plugin:clipboard-manager|read_text');
  return typeof text === 'string' ? text : '';
}
