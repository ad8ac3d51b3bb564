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

  /** The next piece of the file text, about `count` items long; the pieces joined are the whole text. */
  take(count: number): string {
    if (this.done) return '';
    const first = this.next;
    const end = Math.min(this.items.length, first + count);
    this.next = end;
    let text = this.join(first, end);
    if (first === 0) text = '[' + text;
    else if (end > first) text = ',' + text;
    if (end === this.items.length) {
      this.next = end + 1;
      text += ']';
    }
    return text;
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
