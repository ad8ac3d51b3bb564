// The open stack dialog's own state: its phase, the error, the remote stack,
// the tasks it would launch, and launching and closing. A remote launch whose
// dialog was closed before the service answered is abandoned.
import { comparer, computed } from 'mobx';
import { useMemo, useRef, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { closeStackDialogFlag, stackDialogItemIds } from '../commands/open-stack-dialog';
import type { RemoteStack } from '../remote/remote-stack';
import { startRemoteStack, type StartStackBody } from '../remote/stack-client';
import type { StackTask } from '../store/configuration';
import { stackOf } from '../store/stack-of';
import { StackTaskGenerator } from '../store/task-generator';
import type { StackPhase } from '../texts';

export interface StackDialogState {
  phase: StackPhase;
  error?: string;
  stackId?: string;
  stack?: RemoteStack;
}

const CONFIGURATION: StackDialogState = { phase: 'configuration' };

export function useStackDialog() {
  const store = useRootStore();
  const stack = stackOf(store);
  const [state, setState] = useState<StackDialogState>(CONFIGURATION);
  const launches = useRef({ generation: 0, abort: null as AbortController | null });

  const tasks = useMemo(() => {
    const inputs = computed(
      () => {
        const { stackOption, includeBreadcrumb, includeFinishedTasks } = stack.configuration;
        return { stackOption, includeBreadcrumb, includeFinishedTasks, itemIds: [...stackDialogItemIds(store)] };
      },
      { equals: comparer.structural },
    );
    const generator = new StackTaskGenerator(store);
    return computed<StackTask[]>(() => {
      const request = inputs.get();
      return request.itemIds.length === 0 ? [] : generator.generateStackTasks(request);
    });
  }, [store, stack]);

  const abandon = () => {
    launches.current.generation++;
    launches.current.abort?.abort();
    launches.current.abort = null;
  };

  const close = () => {
    abandon();
    stack.resetConfiguration();
    setState(CONFIGURATION);
    closeStackDialogFlag(store);
  };

  const launch = async () => {
    const list = tasks.get();
    const { mode, timer } = stack.configuration;
    if (mode === 'local') {
      stack.startLocalStack(list);
      closeStackDialogFlag(store);
      return;
    }
    abandon();
    const generation = launches.current.generation;
    const controller = new AbortController();
    launches.current.abort = controller;
    setState({ phase: 'launching' });
    const body: StartStackBody = { tasks: list, configuration: timer === undefined ? {} : { timer } };
    const result = await startRemoteStack(body, controller.signal);
    if (generation !== launches.current.generation) return;
    launches.current.abort = null;
    setState(result.ok ? { phase: 'running', stackId: result.stack.id, stack: result.stack } : { phase: 'error', error: result.error });
  };

  /** A connected state replaces the stack the dialog shows. */
  const showStack = (received: RemoteStack) => setState((current) => (current.phase === 'running' ? { ...current, stack: received } : current));

  return { state, tasks, launch, close, showStack };
}
