// Registers every keyboard binding for as long as the application shell exists.

import { useEffect, useState } from 'react';
import { exposeForTests } from '../core/host';
import { ActionTable, type KeyboardActionEntry } from './actionTable';
import { KEYBOARD_BINDINGS, type BindingCommandId, type BindingParams, type KeyboardBinding } from './keyboardBindings';
import { isMacPlatform, platformKeys } from './platform';
import { useShortcut, type ContextGetter } from './useShortcut';

/** Builds and runs the binding's command, with the entry as its trigger. */
export type BindingRunner = (
  command: BindingCommandId,
  params: BindingParams | undefined,
  trigger: KeyboardActionEntry,
) => void;

export interface KeyboardBindingsProps {
  run: BindingRunner;
  /** The current context, read at each key press. */
  getContext: ContextGetter;
}

interface BoundShortcutProps extends KeyboardBindingsProps {
  binding: KeyboardBinding;
  isMac: boolean;
}

function BoundShortcut({ binding: { action, command, params, options, clearsTextSelection }, isMac, run, getContext }: BoundShortcutProps) {
  const entry: KeyboardActionEntry = ActionTable[action];
  const callback = (event: KeyboardEvent) => {
    if (clearsTextSelection) {
      event.preventDefault();
      document.getSelection()?.removeAllRanges();
    }
    run(command, params, entry);
  };
  useShortcut(entry, platformKeys(entry, isMac), callback, { ...options, getContext });
  return null;
}

/** One registration per binding, in table order, which is the order matching bindings run. */
export function KeyboardBindings(props: KeyboardBindingsProps) {
  const [isMac] = useState(isMacPlatform);
  // End-to-end tests press every bound key of this platform.
  useEffect(
    () =>
      exposeForTests(
        'keyboardBindings',
        KEYBOARD_BINDINGS.map(({ action }) => ({ action, keys: platformKeys(ActionTable[action], isMac), contexts: ActionTable[action].context })),
      ),
    [isMac],
  );
  return KEYBOARD_BINDINGS.map((binding) => (
    <BoundShortcut key={binding.action} binding={binding} isMac={isMac} {...props} />
  ));
}
