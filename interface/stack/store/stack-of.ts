// The stack member of a root store built with the stack store.
import type { RootStore } from '../../core/root-store';
import { StackStore } from './stack-store';

export function stackOf(store: RootStore): StackStore {
  const stack = store.stack;
  if (!(stack instanceof StackStore)) throw new Error('The root store was built without the stack store');
  return stack;
}
