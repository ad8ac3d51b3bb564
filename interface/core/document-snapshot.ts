// The file text of the pool as it stood at one moment, written out a few
// items at a time. The list is copied when the snapshot is taken; an item
// that changes before it is written keeps, for this snapshot, the text it had.
import type { Item } from './item';

export class DocumentSnapshot {
  private next = 0;
  private readonly kept = new Map<Item, string>();

  constructor(
    private readonly items: readonly Item[],
    private readonly onClose: (snapshot: DocumentSnapshot) => void,
  ) {}

  get done(): boolean {
    return this.next > this.items.length;
  }

  /** Keeps the item's text as it is, before it changes. */
  keep(item: Item): void {
    if (!this.kept.has(item)) this.kept.set(item, JSON.stringify(item.toPlain()));
  }

  /**
   * Appends the next part of the file text, about `count` items long, to `parts` and answers how
   * many characters it added; all parts joined are the whole text. Brackets and commas are parts
   * of their own, so that a join copies each item's text once.
   */
  take(count: number, parts: string[]): number {
    if (this.done) return 0;
    const first = this.next;
    const end = Math.min(this.items.length, first + count);
    this.next = end;
    const before = parts.length;
    if (first === 0) parts.push('[');
    else if (end > first) parts.push(',');
    if (end > first) parts.push(this.join(first, end));
    if (end === this.items.length) {
      this.next = end + 1;
      parts.push(']');
    }
    let added = 0;
    for (let at = before; at < parts.length; at++) added += parts[at].length;
    return added;
  }

  close(): void {
    this.onClose(this);
  }

  private join(first: number, end: number): string {
    const chunk = this.items.slice(first, end);
    if (this.kept.size === 0 || !chunk.some((item) => this.kept.has(item))) {
      const text = JSON.stringify(chunk.map((item) => item.toPlain()));
      return text.slice(1, -1);
    }
    return chunk.map((item) => this.kept.get(item) ?? JSON.stringify(item.toPlain())).join(',');
  }
}
