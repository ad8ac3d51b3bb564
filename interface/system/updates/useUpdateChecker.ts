// The one update checker, shared by the shell (which publishes its check for the menus) and
// the toast area (which draws its state); a test hands in its own through the provider.

import { createContext, useContext } from 'react';
import { UpdateChecker } from './update-checker';

export const updateChecker = new UpdateChecker();

export const UpdateCheckerContext = createContext<UpdateChecker>(updateChecker);

export function useUpdateChecker(): UpdateChecker {
  return useContext(UpdateCheckerContext);
}
