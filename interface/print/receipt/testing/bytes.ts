// Byte streams written as text, one character per byte, for readable checks.

export function asText(bytes: Uint8Array): string {
  let out = '';
  for (const byte of bytes) out += String.fromCharCode(byte);
  return out;
}

/** How often `part` occurs in `whole`, without overlaps. */
export function count(whole: string, part: string): number {
  return whole.split(part).length - 1;
}
