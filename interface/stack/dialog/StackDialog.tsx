// The stack dialog: the tasks a launch would include, its options and timer,
// then, for a remote stack, the QR code and the live task list. Mounted once
// by the shell; open while `ui.stackDialog.isOpen`.
import { observer } from 'mobx-react-lite';
import { useEffect, useRef } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { Button } from '../../views/kit/Button';
import { Dialog } from '../../views/kit/Dialog';
import { useDialogEnter } from '../../views/kit/dialogEnter';
import { FontIcon } from '../../views/kit/FontIcon';
import { Footer } from '../../views/kit/Footer';
import { Header } from '../../views/kit/Header';
import { openUrl } from '../../views/kit/openUrl';
import { HELP_SITE } from '../../views/texts';
import { useRemoteStackSync } from '../remote/useRemoteStackSync';
import { stackOf } from '../store/stack-of';
import { PHASE_TEXTS, STACK_TEXTS } from '../texts';
import { RemoteStackPanel } from './RemoteStackPanel';
import { RemoteTaskList } from './RemoteTaskList';
import { StackOptionsPanel } from './StackOptionsPanel';
import { StackPreviewList } from './StackPreviewList';
import { StackTimerPanel } from './StackTimerPanel';
import { useStackDialog } from './useStackDialog';
import './stack-dialog.css';

export const STACK_HELP_PATH = '/support/stack';

function openStackHelp(): void {
  openUrl(HELP_SITE + STACK_HELP_PATH).catch((error: unknown) => console.error(STACK_TEXTS.helpUrlFailed, error));
}

const inOpenList = (event: KeyboardEvent) => event.target instanceof Element && event.target.closest('[role="listbox"]') !== null;

export const StackDialog = observer(function StackDialog() {
  const store = useRootStore();
  const stack = stackOf(store);
  const isOpen = store.ui.stackDialog.isOpen;
  const { state, tasks: taskList, launch, close, showStack } = useStackDialog();
  const tasks = taskList.get();
  const { phase } = state;
  const { connectionState } = useRemoteStackSync({
    stackId: isOpen && phase === 'running' ? state.stackId : undefined,
    syncFinishedStatus: stack.configuration.syncFinishedStatus,
  });

  useEffect(() => {
    if (connectionState.status === 'connected') showStack(connectionState.stack);
  }, [connectionState]);

  const canLaunch = phase === 'configuration' && tasks.length > 0;
  // A plain Enter launches with the options shown: it never turns the focused switch first.
  // It may come before the dialog is drawn: the tasks are read when it comes.
  useDialogEnter(
    () => store.ui.stackDialog.isOpen,
    () => {
      if (phase === 'configuration' && taskList.get().length > 0) void launch();
    },
  );
  const latestClose = useRef(close);
  latestClose.current = close;
  useEffect(() => {
    if (!isOpen) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.isComposing || inOpenList(event)) return;
      event.preventDefault();
      latestClose.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [isOpen]);
  const body = useRef<HTMLDivElement>(null);

  const texts = PHASE_TEXTS[phase];
  return (
    <Dialog
      open={isOpen}
      onOpenChange={(open) => !open && close()}
      width="1000px"
      height="680px"
      className="stack-dialog"
      initialFocus={body}
    >
      <Header icon="layer-group" title={texts.title} description={texts.description} onClose={close} />
      <div ref={body} className="stack-dialog__body" tabIndex={-1}>
        {phase === 'configuration' && (
          <div className="stack-dialog__columns">
            <StackPreviewList tasks={tasks} />
            <StackOptionsPanel />
            <StackTimerPanel />
          </div>
        )}
        {phase === 'launching' && (
          <div className="stack-dialog__launching">
            <FontIcon name="spinner" className="fa-spin stack-dialog__spinner" />
            <span>{STACK_TEXTS.creatingStack}</span>
          </div>
        )}
        {phase === 'running' && state.stackId !== undefined && (
          <div className="stack-dialog__halves">
            <RemoteStackPanel stackId={state.stackId} connectionState={connectionState} />
            <RemoteTaskList tasks={state.stack?.data.tasks ?? []} />
          </div>
        )}
        {phase === 'error' && (
          <div className="stack-dialog__error" role="alert">
            <FontIcon name="triangle-exclamation" />
            <span>{state.error}</span>
          </div>
        )}
      </div>
      <Footer>
        {(phase === 'configuration' || phase === 'running') && (
          <Button variant="ghost" size="icon-only" icon="circle-question" aria-label={STACK_TEXTS.help} onClick={openStackHelp} />
        )}
        <div className="kit-footer__end">
          <Button variant="secondary" onClick={close}>
            {phase === 'configuration' || phase === 'launching' ? STACK_TEXTS.cancel : STACK_TEXTS.close}
          </Button>
          {phase === 'configuration' && (
            <Button variant="primary" icon="play" disabled={!canLaunch} onClick={() => void launch()}>
              {STACK_TEXTS.launch(tasks.length)}
            </Button>
          )}
        </div>
      </Footer>
    </Dialog>
  );
});
