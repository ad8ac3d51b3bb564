// Opening the template dialog, and making a new document from a template.
import { Command, AsyncCommand } from '../../core/command';
import type { Context } from '../../core/contexts';
import type { RootStore } from '../../core/root-store';
import { clearingStep } from '../files/clearing-step';
import { reportingFailure } from '../files/failures';
import { inFileContext } from '../files/file-commands';
import { askSavePath, dialogFolder, writeDocument } from '../files/file-host';
import { inFileTurn } from '../files/file-queue';
import { parseDocument } from '../../core/document-format';
import { installLoadedDocument } from '../files/install-document';
import { FILES_TEXT } from '../files/texts';
import { findTemplate } from './template-list';
import { TEMPLATE_TEXT } from './texts';

export class OpenTemplateDialogCommand extends Command {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return inFileContext(store);
  }

  execute(store: RootStore): void {
    store.ui.setTemplateDialog({ isOpen: true });
  }
}

const TEMPLATE_CONTEXTS: readonly Context[] = ['none', 'selection', 'nofile', 'dialog-templatemenu'];

export interface NewFromTemplateParams {
  templateId: string;
}

export class NewFromTemplateCommand extends AsyncCommand<NewFromTemplateParams> {
  override inTransaction = false;

  canExecute(store: RootStore): boolean {
    return TEMPLATE_CONTEXTS.includes(store.ui.context);
  }

  async execute(store: RootStore): Promise<void> {
    const templateId = this.params?.templateId ?? '';
    const template = findTemplate(templateId);
    if (template === undefined) {
      console.error(TEMPLATE_TEXT.templateNotFound(templateId));
      return;
    }
    store.ui.setTemplateDialog({ isOpen: false });
    return inFileTurn(store, async () => {
      // Asked before anything is cleared: a cancelled dialog leaves the open document as it was.
      const path = await askSavePath(dialogFolder(store));
      if (path === null) return;
      const text = JSON.stringify(template.generate());
      if (!(await clearingStep(store, 'new'))) return;
      const stamp = await reportingFailure(FILES_TEXT.createFailed, () => writeDocument(path, text));
      await installLoadedDocument(store, path, parseDocument(text), stamp);
    });
  }
}
