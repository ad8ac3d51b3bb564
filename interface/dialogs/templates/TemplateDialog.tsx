// The template dialog: one row per built-in template; choosing one makes a new document from it.
import { observer } from 'mobx-react-lite';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { Dialog } from '../../views/kit/Dialog';
import { FontIcon } from '../../views/kit/FontIcon';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { KeyHints } from '../shared/KeyHints';
import { listKey, stepHighlight } from '../shared/list-keys';
import { runCommand } from '../shared/run-command';
import { TEMPLATE_LIST_FOCUS_DELAY_MS } from '../timings';
import { NewFromTemplateCommand } from './template-commands';
import { TemplateList, type Template } from './template-list';
import { TEMPLATE_TEXT } from './texts';
import './templates.css';

export const TemplateDialog = observer(function TemplateDialog() {
  const store = useRootStore();
  const isOpen = store.ui.templateDialog.isOpen;
  const noDocument = store.file.currentFile === null;
  const [highlight, setHighlight] = useState(0);
  const list = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!isOpen) return;
    setHighlight(0);
    const timer = setTimeout(() => list.current?.focus(), TEMPLATE_LIST_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [isOpen]);

  const close = () => {
    setHighlight(0);
    store.ui.setTemplateDialog({ isOpen: false });
  };

  const runTemplate = (template: Template) =>
    runCommand(store, new NewFromTemplateCommand('NewFromTemplateWithMouse', { templateId: template.id }));

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const key = listKey(event);
    if (key === 'down' || key === 'up') {
      event.preventDefault();
      setHighlight((index) => stepHighlight(index, key, TemplateList.length));
    } else if (key === 'enter') {
      event.preventDefault();
      event.stopPropagation();
      runTemplate(TemplateList[highlight]);
    }
  };

  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && close()} width="500px" height="auto" hideBackdrop={noDocument} className="template-dialog">
      <Header icon="file-plus" title={TEMPLATE_TEXT.title} description={TEMPLATE_TEXT.description} onClose={close} />
      <div ref={list} className="template-dialog__list" role="listbox" tabIndex={0} onKeyDown={onKeyDown}>
        {TemplateList.map((template, index) => (
          <div
            key={template.id}
            className="template-dialog__row"
            role="option"
            aria-selected={index === highlight}
            data-highlighted={index === highlight || undefined}
            data-template={template.id}
            onPointerMove={() => setHighlight(index)}
            onClick={() => runTemplate(template)}
          >
            <FontIcon name={template.icon} fixedWidth className="template-dialog__icon" />
            <span className="template-dialog__name">{template.name}</span>
            <span className="template-dialog__description">{template.description}</span>
          </div>
        ))}
      </div>
      <Footer>
        <KeyHints
          hints={[
            ['↑↓', TEMPLATE_TEXT.navigate],
            ['↵', TEMPLATE_TEXT.select],
            ['Esc', TEMPLATE_TEXT.close],
          ]}
        />
      </Footer>
    </Dialog>
  );
});
