// The dialogs the shell mounts once its first screen is drawn, so their code
// (printing's above all) loads after it. Each draws nothing until it is opened.
import { CommandMenu, MoveMenu, SearchDialog, SettingsDialog, TemplateDialog, TrashMenu } from '../dialogs';
import { PrintDialog, PrintingSettingsPanel } from '../print';
import { exposePrintForTests } from '../print/test-hooks';
import { StackDialog } from '../stack';

exposePrintForTests();

export function ShellDialogs() {
  return (
    <>
      <StackDialog />
      <SettingsDialog printingPanel={<PrintingSettingsPanel />} />
      <CommandMenu />
      <SearchDialog />
      <MoveMenu />
      <TrashMenu />
      <TemplateDialog />
      <PrintDialog />
    </>
  );
}
