// Running a command from a dialog: after the dialog has closed, on the next
// turn, so the command's context check sees the mode under the dialog.
import type { Command } from '../../core/command';
import type { RootStore } from '../../core/root-store';
import { TEXT } from '../../core/texts';
import { nextTurn } from '../../core/timings';

/** Runs the command now; a failure is written to the console, never thrown at the view. */
export function runCommand<P>(store: RootStore, command: Command<P>): void {
  try {
    store.commands.executeCommand(command);
  } catch (error) {
    console.error(TEXT.commandFailed, error);
  }
}

/** Runs the command on the next turn of the event loop. */
export function runOnNextTurn<P>(store: RootStore, command: () => Command<P>): void {
  nextTurn(() => runCommand(store, command()));
}
