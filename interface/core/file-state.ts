// Which document is open, when it was last saved, and how its file stands.
import { makeObservable, observable } from 'mobx';
import { DocumentVersion } from './document-version';
import type { RootStore } from './root-store';
import { UnsavedQuestion } from './unsaved-question';

export class FileState {
  /** Absolute path of the open document; null when none is open. */
  currentFile: string | null = null;
  /** Time of the last successful save of this document. */
  lastUpdateDate: Date | null = null;
  /** Asked when a document that could not be written is about to be given up. */
  readonly unsavedQuestion = new UnsavedQuestion();
  private openVersion: DocumentVersion | null = null;

  constructor(readonly store: RootStore) {
    makeObservable(this, { currentFile: observable, lastUpdateDate: observable.ref });
  }

  /** The open document's version; a fresh one, of unknown stamp, whenever another path is open. */
  get version(): DocumentVersion | null {
    const path = this.currentFile;
    if (path === null) return null;
    if (this.openVersion?.path !== path) this.openVersion = new DocumentVersion(path);
    return this.openVersion;
  }

  /** Takes the file as the open document, as read or written with that stamp. */
  open(path: string, stamp: string): void {
    this.currentFile = path;
    this.lastUpdateDate = null;
    this.openVersion = new DocumentVersion(path, stamp);
  }
}
