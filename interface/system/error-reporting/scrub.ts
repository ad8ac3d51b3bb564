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

interface ConsoleBreadcrumb {
  category?: string;
  data?: { [key: string]: unknown };
}

/**
 * A console breadcrumb keeps its line but not the values logged beside it
 * (transactions with document texts, settings, errors with their payloads).
 */
export function withoutConsoleValues<B extends ConsoleBreadcrumb>(breadcrumb: B): B {
  if (breadcrumb.category !== 'console' || !breadcrumb.data || !('arguments' in breadcrumb.data)) return breadcrumb;
  const { arguments: _values, ...data } = breadcrumb.data;
  return { ...breadcrumb, data };
}
