// File commands of one store run one after another, in the order they came:
// each replaces the whole document, so two must never interleave.
import type { RootStore } from '../../core/root-store';

const tails = new WeakMap<RootStore, Promise<unknown>>();

/** Runs the work once every file command started before it has ended. */
export function inFileTurn<T>(store: RootStore, work: () => Promise<T>): Promise<T> {
  const previous = tails.get(store) ?? Promise.resolve();
  const result = previous.then(work);
  tails.set(
    store,
    result.catch(() => undefined),
  );
  return result;
}
