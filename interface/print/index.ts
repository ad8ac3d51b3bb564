// Printing: what the shell mounts, and the commands that lower layers run by id.
import './commands';

export { PrintDialog } from './dialog';
export { PrintingSettingsPanel } from './settings';
