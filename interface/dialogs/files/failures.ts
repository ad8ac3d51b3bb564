// A failed file command is shown to the user with the host's text, then
// passed on to the command manager, which writes it to the console.
import { errorText } from '../../core/texts';
import { toast } from '../../views/kit/toast';

/** Runs the step; its failure is shown under the given title and rethrown. */
export async function reportingFailure<T>(title: string, step: () => Promise<T>): Promise<T> {
  try {
    return await step();
  } catch (error) {
    toast({ type: 'error', title, description: errorText(error) });
    throw error;
  }
}
