// Thresholding to pure black and white, by luminance; alpha is kept. Whole
// numbers keep the level exact: grey 128 is 128, not 127.99999999999999.
import { THRESHOLD } from './constants';

export function applyThreshold(data: Uint8ClampedArray): void {
  for (let i = 0; i < data.length; i += 4) {
    const luminance = THRESHOLD.R * data[i] + THRESHOLD.G * data[i + 1] + THRESHOLD.B * data[i + 2];
    const value = luminance >= THRESHOLD.WHITE_FROM ? 255 : 0;
    data[i] = value;
    data[i + 1] = value;
    data[i + 2] = value;
  }
}
