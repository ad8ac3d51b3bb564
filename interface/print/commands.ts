// The printing commands that lower layers run by id, registered as this module loads.
import { commandFactory as make, registerCommands } from '../core/command-registry';
import { MarkPrintedAsFinishedCommand } from './items/mark-printed-as-finished';
import { OpenPrintDialogCommand } from './service/open-print-dialog';

registerCommands({
  OpenPrintDialogCommand: make(OpenPrintDialogCommand),
  MarkPrintedAsFinishedCommand: make(MarkPrintedAsFinishedCommand),
});
