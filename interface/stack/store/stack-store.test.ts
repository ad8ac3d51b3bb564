import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { id, record } from '../../core/testing/fixtures';
import { settle } from '../../views/testing/outline';
import { show } from '../../input/commands/testing/outline';
import { stackStoreFrom } from '../testing/store';
import { findFirstUnfinishedIndex, type StackTask } from './configuration';
import { StackTaskGenerator } from './task-generator';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());

const task = (name: string, finished = false): StackTask => ({ id: id(name), text: name, finished });

describe('the local stack', () => {
  it.each([
    [[], 0],
    [[false, false], 0],
    [[true, false, false], 1],
    [[true, true, true], 2],
  ])('starts on the first unfinished task: %j → %i', (marks, index) => {
    expect(findFirstUnfinishedIndex(marks.map((finished, i) => task(`T${i}`, finished)))).toBe(index);
  });

  it('marks tasks in the stack and in the document, one undoable step each', async () => {
    const { store, stack } = stackStoreFrom('A\nB\nC');
    stack.startLocalStack([task('A'), task('B'), task('C')]);
    stack.setCurrentIndex(1);
    await stack.markTaskComplete(id('B'));
    expect(stack.localStack.currentIndex).toBe(0);
    await stack.markTaskComplete(id('A'));
    expect(stack.localStack.currentIndex).toBe(2);
    expect([stack.completedTasks, stack.taskProgressPercent.toFixed(1)]).toEqual([2, '66.7']);
    expect(show(store)).toBe('A*\nB*\nC');
    await stack.markTaskComplete(id('C'));
    expect([stack.isAllDone, stack.localStack.currentIndex]).toEqual([true, 2]);

    stack.setCurrentIndex(0);
    await stack.markTaskIncomplete(id('A'));
    expect([stack.localStack.currentIndex, stack.isAllDone]).toEqual([0, false]);
    expect(show(store)).toBe('A\nB*\nC*');
    expect(store.transactions.undoStack.map((t) => t.trigger)).toEqual(Array(4).fill('StackSyncStatus'));

    store.transactions.undo();
    await settle(store);
    expect(show(store)).toBe('A*\nB*\nC*');
  });

  it('leaves the document alone without sync, and items that are gone or already match', async () => {
    const { store, stack } = stackStoreFrom('A*\nB');
    stack.startLocalStack([task('A'), task('B'), task('Gone')]);
    await stack.markTaskComplete(id('A'));
    await stack.markTaskComplete(id('Gone'));
    stack.updateConfiguration({ syncFinishedStatus: false });
    await stack.markTaskComplete(id('B'));
    expect(show(store)).toBe('A*\nB');
    expect(store.transactions.undoStack.length).toBe(0);
    expect(stack.isAllDone).toBe(true);
  });

  it('moves the cursor only within the tasks', () => {
    const { stack } = stackStoreFrom('A\nB');
    stack.startLocalStack([task('A'), task('B')]);
    for (const index of [-1, 2, 0.5]) stack.setCurrentIndex(index);
    expect(stack.localStack.currentIndex).toBe(0);
    stack.stopLocalStack();
    expect(stack.localStack).toEqual({ isRunning: false, tasks: [], currentIndex: 0, timerStartTime: 0 });
  });
});

describe('the configuration', () => {
  it('takes its mode from the loaded settings, keeps a chosen mode, and resets to it', async () => {
    fakeHost.settings.set('stackMode', { value: 'remote' });
    const { store, stack } = stackStoreFrom('A');
    await store.configuration.fetchConfig();
    await settle(store);
    expect(stack.configuration.mode).toBe('remote');
    stack.setMode('local');
    stack.updateConfiguration({ includeBreadcrumb: false, timer: { type: 'duration', minutes: 30 } });
    stack.setTimer(undefined);
    expect('timer' in stack.configuration).toBe(false);
    stack.resetConfiguration();
    expect(stack.configuration).toEqual({
      mode: 'local',
      stackOption: 'individual',
      includeBreadcrumb: true,
      includeFinishedTasks: false,
      syncFinishedStatus: true,
    });
    expect(store.configuration.get('stackMode')).toBe('local');
  });
});

describe('task generation', () => {
  const TREE = `
P
  P1
  Q
    Q1*
    Q2
  P2
L*
M`;

  const run = (itemNames: string[], options: Partial<Parameters<StackTaskGenerator['generateStackTasks']>[0]> = {}) => {
    const { store } = stackStoreFrom(TREE);
    const tasks = new StackTaskGenerator(store).generateStackTasks({
      stackOption: 'individual',
      includeBreadcrumb: false,
      includeFinishedTasks: false,
      itemIds: itemNames.map(id),
      ...options,
    });
    return tasks.map((t) => `${t.text}${t.finished ? '*' : ''}${t.breadcrumb ? `<${t.breadcrumb.join('/')}>` : ''}`);
  };

  it.each([
    ['leaves only, in position order', ['M', 'P', 'L'], {}, ['M']],
    ['finished leaves when asked', ['M', 'P', 'L'], { includeFinishedTasks: true }, ['L*', 'M']],
    ['depth first below folders', ['P', 'M'], { stackOption: 'individual_recursive' }, ['P1', 'Q2', 'P2', 'M']],
    ['with breadcrumbs, top first', ['P'], { stackOption: 'individual_recursive', includeBreadcrumb: true, includeFinishedTasks: true }, ['P1<P>', 'Q1*<P/Q>', 'Q2<P/Q>', 'P2<P>']],
    ['a top-level breadcrumb is empty', ['M'], { includeBreadcrumb: true }, ['M<>']],
    ['ids without items are dropped', ['Nope', 'M'], {}, ['M']],
  ] as const)('%s', (_, itemNames, options, expected) => {
    expect(run([...itemNames], options)).toEqual(expected);
  });

  it('counts the 1,000 leaves before finished ones are dropped', () => {
    const lines = Array.from({ length: 1200 }, (_, i) => `T${i}${i % 100 === 0 ? '*' : ''}`);
    const { store } = stackStoreFrom(`F\n${lines.map((line) => `  ${line}`).join('\n')}`);
    const generate = (includeFinishedTasks: boolean) =>
      new StackTaskGenerator(store).generateStackTasks({ stackOption: 'individual_recursive', includeBreadcrumb: false, includeFinishedTasks, itemIds: [id('F')] });
    expect(generate(false).length).toBe(990);
    expect(generate(true).length).toBe(1000);
  });

  it('survives a parent cycle in a loaded file', () => {
    const { store } = stackStoreFrom('');
    store.pool.JSONToPool(JSON.stringify([record('A', 'C'), record('B', 'A'), record('C', 'B'), record('D', 'C', 'a1')]));
    const generator = new StackTaskGenerator(store);
    const item = (name: string) => store.pool.getItemById(id(name))!;
    expect(generator.getBreadcrumb(item('D'))).toEqual(['A', 'B', 'C']);
    expect(generator.findRecursiveLeafItems([item('A')]).map((leaf) => leaf.text)).toEqual(['D']);
  });
});
