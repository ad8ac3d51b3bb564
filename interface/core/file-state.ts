// Which document is open, and when it was last saved.
import { makeObservable, observable } from 'mobx';
import type { RootStore } from './root-store';

export class FileState {
  /** Absolute path of the open document; null when none is open. */
  currentFile: string | null = null;
  /** Time of the last successful save of this document. */
  lastUpdateDate: Date | null = null;

  constructor(readonly store: RootStore) {
    makeObservable(this, { currentFile: observable, lastUpdateDate: observable.ref });
  }
}
