// A failed file command is shown to the user with the host's text, then
// passed on to the command manager, which writes it to the console.
import { eventBus } from '../../core/event-bus';
import { errorText } from '../../core/texts';

/** Runs the step; its failure is reported with the given lead-in and rethrown. */
export async function reportingFailure<T>(leadIn: string, step: () => Promise<T>): Promise<T> {
  try {
    return await step();
  } catch (error) {
    eventBus.emit('fileCommandFailed', { message: leadIn + errorText(error) });
    throw error;
  }
}
