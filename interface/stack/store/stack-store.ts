// The stack member of the root store: the configuration the dialog edits and
// the state of a local stack, with its finished marks written back to the
// document as undoable steps.
import { action, computed, makeObservable, observable, when } from 'mobx';
import type { RootStore, StackState } from '../../core/root-store';
import { STACK_TEXTS } from '../texts';
import {
  defaultConfiguration,
  findFirstUnfinishedIndex,
  IDLE_LOCAL_STACK,
  type LocalStack,
  type StackConfiguration,
  type StackMode,
  type StackTask,
  type StackTimer,
} from './configuration';

/** The trigger of every transaction that writes a stack task's finished mark to its item. */
export const STACK_SYNC_TRIGGER = 'StackSyncStatus';

/** Writes finished marks to the items that exist and differ, as one undoable transaction in its turn. */
export function syncFinishedMarks(store: RootStore, marks: readonly { id: string; finished: boolean }[]): Promise<void> {
  const changed = marks.filter(({ id, finished }) => {
    const item = store.pool.getItemById(id);
    return item !== undefined && item.finished !== finished;
  });
  if (changed.length === 0) return Promise.resolve();
  return store.transactions
    .transactionWhenIdle(() => {
      for (const { id, finished } of changed) {
        const item = store.pool.getItemById(id);
        if (item !== undefined && item.finished !== finished) item.updateFinished(finished);
      }
    }, STACK_SYNC_TRIGGER)
    .then(
      () => undefined,
      (error: unknown) => console.error(STACK_TEXTS.syncFailed, error),
    );
}

export class StackStore implements StackState {
  configuration: StackConfiguration;
  localStack: LocalStack = IDLE_LOCAL_STACK;

  constructor(private readonly store: RootStore) {
    this.configuration = defaultConfiguration(store.configuration.get('stackMode'));
    makeObservable<StackStore, 'store'>(this, {
      store: false,
      configuration: observable.ref,
      localStack: observable.ref,
      currentTask: computed,
      totalTasks: computed,
      completedTasks: computed,
      isAllDone: computed,
      taskProgressPercent: computed,
      setMode: action,
      setTimer: action,
      updateConfiguration: action,
      resetConfiguration: action,
      startLocalStack: action,
      stopLocalStack: action,
      setCurrentIndex: action,
      markTaskComplete: action,
      markTaskIncomplete: action,
    });
    void when(
      () => store.configuration.isConfigLoaded,
      () => this.updateConfiguration({ mode: store.configuration.get('stackMode') }),
    );
  }

  get currentTask(): StackTask | undefined {
    return this.localStack.tasks[this.localStack.currentIndex];
  }

  get totalTasks(): number {
    return this.localStack.tasks.length;
  }

  get completedTasks(): number {
    return this.localStack.tasks.filter((task) => task.finished).length;
  }

  get isAllDone(): boolean {
    return this.totalTasks > 0 && this.completedTasks === this.totalTasks;
  }

  get taskProgressPercent(): number {
    return this.totalTasks === 0 ? 0 : (this.completedTasks / this.totalTasks) * 100;
  }

  /** Sets the mode and keeps it as the setting `stackMode`. */
  setMode(mode: StackMode): void {
    this.configuration = { ...this.configuration, mode };
    this.store.configuration.set('stackMode', mode);
  }

  setTimer(timer: StackTimer | undefined): void {
    this.updateConfiguration({ timer });
  }

  updateConfiguration(fields: Partial<StackConfiguration>): void {
    const next: StackConfiguration = { ...this.configuration, ...fields };
    if (next.timer === undefined) delete next.timer;
    this.configuration = next;
  }

  resetConfiguration(): void {
    this.configuration = defaultConfiguration(this.store.configuration.get('stackMode'));
  }

  startLocalStack(tasks: readonly StackTask[]): void {
    const copy = tasks.map((task) => ({ ...task }));
    this.localStack = { isRunning: true, tasks: copy, currentIndex: findFirstUnfinishedIndex(copy), timerStartTime: Date.now() };
  }

  stopLocalStack(): void {
    this.localStack = IDLE_LOCAL_STACK;
  }

  setCurrentIndex(index: number): void {
    if (!Number.isInteger(index) || index < 0 || index >= this.localStack.tasks.length) return;
    this.localStack = { ...this.localStack, currentIndex: index };
  }

  /** Finishes the task and moves to the first unfinished one; the item follows when syncing. */
  markTaskComplete(id: string): Promise<void> {
    const tasks = this.withFinished(id, true);
    this.localStack = { ...this.localStack, tasks, currentIndex: findFirstUnfinishedIndex(tasks) };
    return this.sync(id, true);
  }

  /** Reopens the task; the cursor stays. */
  markTaskIncomplete(id: string): Promise<void> {
    this.localStack = { ...this.localStack, tasks: this.withFinished(id, false) };
    return this.sync(id, false);
  }

  private withFinished(id: string, finished: boolean): StackTask[] {
    return this.localStack.tasks.map((task) => (task.id === id ? { ...task, finished } : task));
  }

  private sync(id: string, finished: boolean): Promise<void> {
    if (!this.configuration.syncFinishedStatus) return Promise.resolve();
    return syncFinishedMarks(this.store, [{ id, finished }]);
  }
}

/** Builds the stack member of a root store. */
export const createStackStore = (store: RootStore): StackStore => new StackStore(store);
