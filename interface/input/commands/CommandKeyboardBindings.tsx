// The keyboard bindings of the application shell, running their commands on the root store.
import { useCallback } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { KeyboardBindings, type BindingRunner } from '../KeyboardBindings';
import type { CommandParams } from './commandTable';
import { runCommand } from './runCommand';

/** Mount inside the store provider and the shortcut registry. */
export function CommandKeyboardBindings() {
  const store = useRootStore();
  // The bindings' parameters are data of the bindings table, written for the command they name.
  const run = useCallback<BindingRunner>(
    (commandId, params, trigger) => runCommand(store, commandId, params as CommandParams<typeof commandId>, trigger),
    [store],
  );
  const getContext = useCallback(() => store.ui.context, [store]);
  return <KeyboardBindings run={run} getContext={getContext} />;
}
