// Which side of the action table applies: the macOS keys only where the host reports "macos".

import { hostPlatform } from '../core/host';
import type { KeyboardActionEntry, MouseActionEntry, MouseModifier } from './actionTable';
import type { InterfaceContext } from './contexts';

/**
 * True exactly when the platform name published by the host is "macos". Only when the host
 * published none does the web view's own platform name decide.
 */
export function isMacPlatform(): boolean {
  const published = hostPlatform();
  if (published !== undefined) return published === 'macos';
  return typeof navigator !== 'undefined' && (navigator.platform ?? '').includes('Mac');
}

export function platformKeys(entry: KeyboardActionEntry, isMac: boolean = isMacPlatform()): string {
  return isMac ? entry.macKeys : entry.winKeys;
}

export function platformModifier(entry: MouseActionEntry, isMac: boolean = isMacPlatform()): MouseModifier {
  return isMac ? entry.macModifier : entry.winModifier;
}

export function actionContexts(entry: { context: readonly InterfaceContext[] }): readonly InterfaceContext[] {
  return entry.context;
}
