// The dialogs' commands that menus and keys of lower layers run by id, registered as this module loads.
import { commandFactory as make, registerCommands } from '../core/command-registry';
import { ClearRecentFilesCommand, CloseCurrentFileCommand, NewFileCommand, OpenFileCommand } from './files/file-commands';
import { OpenSettingsDialogCommand } from './settings/settings-commands';
import { OpenTemplateDialogCommand } from './templates/template-commands';
import { OpenTrashMenuCommand } from './trash/trash-commands';

/** The dialogs' commands that menus and keys of lower layers run by id. */
registerCommands({
  NewFileCommand: make(NewFileCommand),
  OpenFileCommand: make(OpenFileCommand),
  CloseCurrentFileCommand: make(CloseCurrentFileCommand),
  ClearRecentFilesCommand: make(ClearRecentFilesCommand),
  OpenTemplateDialogCommand: make(OpenTemplateDialogCommand),
  OpenTrashMenuCommand: make(OpenTrashMenuCommand),
  OpenSettingsDialogCommand: make(OpenSettingsDialogCommand),
});
