// Change signals for the hand-made observable structures of the document
// model. Atoms are created only for values read inside a reaction, so a
// document of tens of thousands of items costs nothing until views look at it.
import { _getGlobalState, createAtom, type IAtom } from 'mobx';

/** True while a reaction or a computed value is reading: only then is a new atom worth creating. */
export function isTracking(): boolean {
  return _getGlobalState().trackingDerivation !== null;
}

/** One lazily created atom per key. */
export class KeyedSignal {
  private readonly atoms = new Map<string, IAtom>();

  constructor(private readonly name: string) {}

  observe(key: string): void {
    const atom = this.atoms.get(key);
    if (atom !== undefined) {
      atom.reportObserved();
      return;
    }
    if (!isTracking()) return;
    const created = createAtom(`${this.name}.${key}`, undefined, () => {
      if (this.atoms.get(key) === created) this.atoms.delete(key);
    });
    created.reportObserved();
    this.atoms.set(key, created);
  }

  changed(key: string): void {
    // Most keys are never read by a reaction: while none is, a change costs no lookup.
    if (this.atoms.size === 0) return;
    this.atoms.get(key)?.reportChanged();
  }

  changedAll(): void {
    for (const atom of [...this.atoms.values()]) atom.reportChanged();
  }
}

/** A single atom, created on the first read inside a reaction. */
export class LazySignal {
  private atom: IAtom | undefined;

  constructor(private readonly name: string) {}

  observe(): void {
    if (this.atom !== undefined) {
      this.atom.reportObserved();
      return;
    }
    if (!isTracking()) return;
    const created = createAtom(this.name, undefined, () => {
      if (this.atom === created) this.atom = undefined;
    });
    created.reportObserved();
    this.atom = created;
  }

  changed(): void {
    this.atom?.reportChanged();
  }
}
