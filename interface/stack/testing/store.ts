// A root store with the stack store, holding an outline in the notation of the command tests.
import { TRASH_ID } from '../../core/ids';
import { RootStore } from '../../core/root-store';
import { outline } from '../../input/commands/testing/outline';
import { createStackStore, type StackStore } from '../store/stack-store';
import { stackOf } from '../store/stack-of';

export function stackStoreFrom(text: string, trash = ''): { store: RootStore; stack: StackStore } {
  const store = new RootStore({ createStack: createStackStore });
  store.pool.JSONToPool(JSON.stringify([...outline(text), ...outline(trash, TRASH_ID)]));
  store.file.currentFile = '/docs/test.qvn';
  return { store, stack: stackOf(store) };
}
