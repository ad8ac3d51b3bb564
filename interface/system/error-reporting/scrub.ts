// Home folders replaced by "~" in every text of an event (breadcrumbs hold
// console lines, which may name documents in the user's home).
export function withoutHomeFolders<T>(value: T, homes: readonly string[]): T {
  const longestFirst = [...homes].filter((h) => h.length > 1).sort((a, b) => b.length - a.length);
  if (longestFirst.length === 0) return value;
  const text = (s: string) => longestFirst.reduce((out, home) => out.split(home).join('~'), s);
  const walk = (v: unknown): unknown => {
    if (typeof v === 'string') return text(v);
    if (Array.isArray(v)) return v.map(walk);
    if (typeof v === 'object' && v !== null) {
      return Object.fromEntries(Object.entries(v).map(([k, item]) => [text(k), walk(item)]));
    }
    return v;
  };
  return walk(value) as T;
}
