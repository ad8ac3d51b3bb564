// What the application shell mounts, and the commands other modules build.
import './commands';

export { CommandMenu } from './command-menu/CommandMenu';
export { SearchDialog } from './search/SearchDialog';
export { FilesScreen, type FilesScreenProps } from './files/FilesScreen';
export { useStartupFile } from './files/useStartupFile';
export { TemplateDialog } from './templates/TemplateDialog';
export { MoveMenu } from './move/MoveMenu';
export { SettingsDialog, type SettingsDialogProps } from './settings/SettingsDialog';
export { GeneralSettingsPanel, InterfaceSettingsPanel } from './settings/SettingsPanel';
export { TrashMenu } from './trash/TrashMenu';
export { TreeList, type TreeListProps } from './tree/TreeList';
export { TreeRow, type TreeRowProps } from './tree/TreeRow';
export type { TreeNode } from './tree/tree-node';

export { ClearRecentFilesCommand, CloseCurrentFileCommand, NewFileCommand, OpenFileCommand } from './files/file-commands';
export { fileNameFromPath, shortenFolderPath } from './files/paths';
export { NewFromTemplateCommand, OpenTemplateDialogCommand } from './templates/template-commands';
export { MoveToItemCommand, RestoreItemsCommand } from './move/move-commands';
export { EmptyTrashCommand, OpenTrashMenuCommand } from './trash/trash-commands';
export { OpenSettingsDialogCommand } from './settings/settings-commands';
