// A text with its matched parts marked. Built from text nodes, never markup:
// task texts and paths are the user's own data.
import type { ReactNode } from 'react';
import { shownText } from '../../core/shown-text';
import type { HighlightRange } from './text-match';
import '../dialogs.css';

export function HighlightedText({ text: whole, ranges }: { text: string; ranges: readonly HighlightRange[] }) {
  const text = shownText(whole);
  if (ranges.length === 0) return <>{text}</>;
  const parts: ReactNode[] = [];
  let at = 0;
  for (const [first, last] of ranges) {
    if (first < at || last < first || first >= text.length) continue;
    if (first > at) parts.push(text.slice(at, first));
    parts.push(
      <mark key={first} className="dialog-highlight">
        {text.slice(first, last + 1)}
      </mark>,
    );
    at = last + 1;
  }
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
