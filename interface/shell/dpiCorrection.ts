// Corrects the page zoom when the window's scale factor and the web view's
// pixel ratio disagree by more than a tenth.
import { invoke } from '../core/host';
import { SHELL_TEXTS } from './texts';

const TOLERANCE = 0.1;

/** The zoom to apply, or null for none. */
export function correctionZoom(scaleFactor: number, pixelRatio: number): number | null {
  if (scaleFactor === 0 || pixelRatio === 0) return null;
  return Math.abs(scaleFactor / pixelRatio - 1) > TOLERANCE ? pixelRatio / scaleFactor : null;
}

export async function applyDpiCorrection(page: HTMLElement = document.documentElement): Promise<void> {
  let scaleFactor: number;
  try {
    scaleFactor = await invoke<number>('plugin:window|scale_factor', { label: 'main' });
  } catch (error) {
    console.warn(SHELL_TEXTS.dpiFailed, error);
    return;
  }
  const pixelRatio = window.devicePixelRatio;
  const zoom = correctionZoom(scaleFactor, pixelRatio);
  if (zoom === null) {
    page.style.removeProperty('zoom');
    return;
  }
  page.style.setProperty('zoom', String(zoom));
  console.log(SHELL_TEXTS.dpiApplied(zoom, scaleFactor, pixelRatio));
}
