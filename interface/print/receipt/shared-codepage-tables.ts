// The encoder looks a character up by deep-copying the whole table of a code
// page (through the global `structuredClone`) once or twice per character: a
// job of a hundred tickets spends about a second on those copies alone. Its
// callers only read a copy, except when a table is built for the first time
// from the table it extends, which fills in the copy it was given. So while a
// stream is encoded, each table is copied once and that copy handed out again
// for as long as its code points still match the table's own.

interface CodepageTable {
  codepoints: number[];
  value: unknown[];
}

const isCodepageTable = (value: unknown): value is CodepageTable =>
  typeof value === 'object' &&
  value !== null &&
  Array.isArray((value as Partial<CodepageTable>).codepoints) &&
  Array.isArray((value as Partial<CodepageTable>).value);

function sameCodepoints(a: readonly number[], b: readonly number[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** Runs `work` (synchronous) with each code-page table copied at most once while its copy stays unchanged. */
export function withSharedCodepageTables<T>(work: () => T): T {
  const clone = globalThis.structuredClone;
  const copies = new WeakMap<object, CodepageTable>();
  globalThis.structuredClone = ((value: unknown, options?: StructuredSerializeOptions) => {
    if (!isCodepageTable(value)) return clone(value, options);
    let copy = copies.get(value);
    if (copy === undefined || !sameCodepoints(copy.codepoints, value.codepoints)) {
      copy = clone(value);
      copies.set(value, copy);
    }
    return copy;
  }) as typeof structuredClone;
  try {
    return work();
  } finally {
    globalThis.structuredClone = clone;
  }
}
