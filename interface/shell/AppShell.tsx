// Fills the window for the life of the page: installs the window-wide input
// handlers in their order, and shows the open document's columns.
import { autorun } from 'mobx';
import { observer } from 'mobx-react-lite';
import { useCallback, useEffect, useRef } from 'react';
import type { ConfigurationStore } from '../core/configuration-store';
import { eventBus } from '../core/event-bus';
import { hostPageRecovered } from '../core/host';
import { useRootStore } from '../core/root-store-context';
import type { BindingRunner } from '../input/KeyboardBindings';
import { KeyboardBindings } from '../input/KeyboardBindings';
import '../dialogs/commands';
import { FilesScreen } from '../dialogs/files/FilesScreen';
import { fileNameFromPath } from '../dialogs/files/paths';
import { UnsavedDialog } from '../dialogs/files/UnsavedDialog';
import { useStartupFile } from '../dialogs/files/useStartupFile';
import '../print/commands';
import '../stack/commands/register';
import { StackRunner } from '../stack/runner/StackRunner';
import { useLocalStackWindow } from '../stack/runner/useLocalStackWindow';
import { ColumnsView } from '../views/columns/ColumnsView';
import { ContextMenu } from '../views/contextmenu/ContextMenu';
import { HelpPanel } from '../views/help';
import { runViewCommand } from '../views/commands';
import { toast } from '../views/kit/toast';
import { ToastProvider } from '../views/kit/ToastProvider';
import { startErrorReporting, UpdateToasts, useUpdateChecker } from '../system';
import { useContextMenuOpener, useCopyModifierPoll, useMouseDown, useMouseMove, useMouseUp } from '../views/pointer/usePointerHandlers';
import { AppVersionLabel } from './AppVersionLabel';
import { once, useAfterPaint, useLoadedAfterPaint } from './loadedCode';
import { applyDpiCorrection } from './dpiCorrection';
import { useContainerSize } from './useContainerSize';
import { SHELL_TEXTS } from './texts';
import './shell.css';

const loadDialogs = once(() => import('./ShellDialogs').then((code) => code.ShellDialogs));

function useDpiCorrection(): void {
  useEffect(() => {
    const correct = () => void applyDpiCorrection();
    correct();
    window.addEventListener('resize', correct);
    return () => window.removeEventListener('resize', correct);
  }, []);
}

/** Menus ask for a manual update check through the window while the shell is mounted. */
function usePublishedUpdateCheck(): void {
  const checker = useUpdateChecker();
  useEffect(() => {
    window.__checkForUpdates = checker.checkForUpdates;
    return () => {
      delete window.__checkForUpdates;
    };
  }, [checker]);
}

/** A save that failed is shown with the host's own text; a version that another program saved is named where it was kept. */
function useSaveToasts(): void {
  useEffect(() => eventBus.on('saveFailed', ({ error }) => void toast({ title: error, type: 'error' })), []);
  useEffect(
    () =>
      eventBus.on('keptOtherVersion', ({ keptCopy }) => {
        toast({
          title: SHELL_TEXTS.keptCopyTitle,
          description: SHELL_TEXTS.keptCopyDescription(fileNameFromPath(keptCopy)),
          type: 'warning',
          timeout: 0,
        });
      }),
    [],
  );
}

/** A page loaded again after its web process ended says so once. */
function usePageRecoveredNotice(): void {
  useEffect(() => {
    if (!hostPageRecovered()) return;
    toast({ title: SHELL_TEXTS.pageRecoveredTitle, description: SHELL_TEXTS.pageRecoveredDescription, type: 'warning', timeout: 0 });
  }, []);
}

/** A secret setting that the keyring could not keep stays in memory; the user is told once. */
function useSecretNotice(configuration: ConfigurationStore): void {
  useEffect(
    () =>
      autorun(() => {
        const notice = configuration.secretNotice;
        if (notice === null) return;
        toast({
          title: SHELL_TEXTS.secretNotSavedTitle(notice.name),
          description: SHELL_TEXTS.secretNotSavedDescription(notice.cause),
          type: 'warning',
          timeout: 0,
        });
        configuration.clearSecretNotice();
      }),
    [configuration],
  );
}

export const AppShell = observer(function AppShell() {
  const store = useRootStore();
  const box = useRef<HTMLDivElement>(null);
  // The root view has shown the window already: a second call would only repeat it.
  useDpiCorrection();
  useMouseMove(store);
  useMouseDown(store);
  useMouseUp(store);
  useCopyModifierPoll(store);
  useContextMenuOpener(store);
  useContainerSize(store, box);
  const startupPending = useStartupFile();
  useSaveToasts();
  usePageRecoveredNotice();
  useSecretNotice(store.configuration);
  const localStack = useLocalStackWindow();
  // Loaded once the first screen, with the start-up document if one was given, is drawn.
  const Dialogs = useLoadedAfterPaint(loadDialogs, !startupPending);
  useAfterPaint(startErrorReporting, !startupPending);
  usePublishedUpdateCheck();

  const run = useCallback<BindingRunner>(
    (command, params, trigger) => runViewCommand(store, command, params, trigger.name),
    [store],
  );
  const getContext = useCallback(() => store.ui.context, [store]);

  const dragging = store.ui.dragging?.status === 'drag';
  const bindings = <KeyboardBindings run={run} getContext={getContext} />;
  // A local stack replaces the main layout with its runner, and with nothing while the window is given back.
  if (localStack.view !== 'main') {
    return (
      <div ref={box} className="app-shell">
        {bindings}
        {localStack.view === 'runner' && <StackRunner onClose={() => void localStack.closeRunner()} />}
        <UnsavedDialog />
      </div>
    );
  }
  return (
    <div ref={box} className={dragging ? 'app-shell app-shell--dragging' : 'app-shell'}>
      {bindings}
      {store.file.currentFile !== null ? (
        <ColumnsView />
      ) : (
        !startupPending && <FilesScreen footer={<AppVersionLabel showName />} />
      )}
      <ContextMenu />
      {Dialogs !== null && <Dialogs />}
      <UnsavedDialog />
      <UpdateToasts />
      {/* The help of the screen being left would be drawn only to be replaced: it waits for the start-up document too. */}
      {!startupPending && <HelpPanel />}
    </div>
  );
});

/** The shell with the toasts it and every layer below it raise. */
export function ShellWithToasts() {
  return (
    <ToastProvider>
      <AppShell />
    </ToastProvider>
  );
}
