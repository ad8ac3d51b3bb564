// Printing: what the shell mounts, and the commands that lower layers run by id.
import { commandFactory as make, registerCommands } from '../core/command-registry';
import { MarkPrintedAsFinishedCommand } from './items/mark-printed-as-finished';
import { OpenPrintDialogCommand } from './service/open-print-dialog';

export { PrintDialog } from './dialog';
export { PrintingSettingsPanel } from './settings';

registerCommands({
  OpenPrintDialogCommand: make(OpenPrintDialogCommand),
  MarkPrintedAsFinishedCommand: make(MarkPrintedAsFinishedCommand),
});
