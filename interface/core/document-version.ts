// What the open document's file holds, against the document in memory: the
// file's version as last read or written, and the commits not written yet.

/** What the host answers for a write made with the version last seen. */
export interface WrittenFile {
  /** The host's stamp of the file as now written. */
  stamp: string;
  /** Where another program's version of the file was kept beside it, or null. */
  keptCopy: string | null;
}

export class DocumentVersion {
  /** Commits of the document so far. */
  private changes = 0;
  /** How many of those commits the file holds. */
  private written = 0;
  /** The host's text of the last failed save, until a save succeeds. */
  failure: string | null = null;

  /** `stamp`: the host's stamp of the file as last read or written (the writer renews it); "" when unknown. */
  constructor(
    readonly path: string,
    public stamp = '',
  ) {}

  /** Some commits are not in the file yet. */
  get unsaved(): boolean {
    return this.written < this.changes;
  }

  changed(): void {
    this.changes++;
  }

  /** A save begins: the mark its success hands back. */
  beginSave(): number {
    return this.changes;
  }

  saved(mark: number): void {
    this.written = Math.max(this.written, mark);
    if (!this.unsaved) this.failure = null;
  }

  /** The user lets the changes not written go: nothing is owed to the file any more. */
  discard(): void {
    this.written = this.changes;
    this.failure = null;
  }

  /** Answers whether the failure is news: the first of a run of failures, or another text than the last. */
  failed(error: string): boolean {
    const news = this.failure !== error;
    this.failure = error;
    return news;
  }
}
