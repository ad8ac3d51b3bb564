import fc from 'fast-check';
import { autorun } from 'mobx';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from './testing/fake-host';
import { change, id, record, storeWith } from './testing/fixtures';
import type { RootStore } from './root-store';
import type { Operation } from './operations';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => fakeHost.reset());

function recorded(store: RootStore, fn: () => void): Omit<Operation, 'itemId'>[] {
  const transaction = change(store, fn);
  return transaction!.operations.map(({ itemId: _id, ...rest }) => rest);
}

function item(store: RootStore, name: string) {
  return store.pool.getItemById(id(name))!;
}

describe('progression', () => {
  // P has A (finished leaf) and B; B has B1 (finished), B2 and B3.
  const fixture = [
    record('p', 'root', 'a0', { finished: true }),
    record('a', 'p', 'a0', { finished: true }),
    record('b', 'p', 'a1'),
    record('b1', 'b', 'a0', { finished: true }),
    record('b2', 'b', 'a1'),
    record('b3', 'b', 'a2'),
  ];

  it.each([
    ['by_level', 2 / 3, 1 / 3],
    ['by_task_count', 1 / 2, 1 / 3],
  ] as const)('%s: P is %d, B is %d, whatever P\'s own flag', (mode, p, b) => {
    const store = storeWith(fixture);
    store.configuration.config = { ...store.configuration.config, progressionMode: mode };
    expect(item(store, 'p').progression).toBeCloseTo(p);
    expect(item(store, 'b').progression).toBeCloseTo(b);
    expect(item(store, 'b1').progression).toBe(1);
    expect(item(store, 'b2').progression).toBe(0);
  });

  it('an observed progression follows a leaf that gains a child, and that child\'s mark', () => {
    const store = storeWith([...fixture, record('r', 'root', 'a1')]);
    const seen: number[] = [];
    const stop = autorun(() => seen.push(item(store, 'p').progression));
    change(store, () => item(store, 'r').updateParentId(id('a')));
    change(store, () => item(store, 'r').updateFinished(true));
    stop();
    // A (finished) counts by its open child R once R sits below it, then by R's mark.
    expect(seen.map((value) => Number(value.toFixed(4)))).toEqual([0.6667, 0.1667, 0.6667]);
  });

  it.each(['by_level', 'by_task_count'] as const)('%s: a chain 30,000 levels deep is worked out without running out of stack', (mode) => {
    const name = (level: number) => `n${level}z`;
    const records = [record(name(0), 'root', 'a0')];
    for (let level = 1; level < 30000; level++) records.push(record(name(level), name(level - 1), 'a0', { finished: level === 29999 }));
    const store = storeWith(records);
    store.configuration.config = { ...store.configuration.config, progressionMode: mode };
    expect(item(store, name(0)).progression).toBe(1);
    change(store, () => item(store, name(29999)).updateFinished(false));
    expect(item(store, name(0)).progression).toBe(0);
  });
});

describe('mutators record their operations', () => {
  const fixture = [record('x', 'root', 'a0'), record('y', 'root', 'a1', { finished: true, finishedAt: 'then' })];
  const anyTime = expect.any(Date);

  it.each([
    ['updateText with a new text', 'x', (s: RootStore) => item(s, 'x').updateText('new'), [['text', 'x', 'new'], ['updatedAt']]],
    ['updateText with the same text', 'x', (s: RootStore) => item(s, 'x').updateText('x'), [['updatedAt']]],
    ['updatePosition', 'x', (s: RootStore) => item(s, 'x').updatePosition('a5'), [['position', 'a0', 'a5'], ['updatedAt']]],
    ['updateParentId', 'x', (s: RootStore) => item(s, 'x').updateParentId(id('y')), [['parent_id', 'root', id('y')], ['updatedAt']]],
    ['updateFinished(true) on an open item', 'x', (s: RootStore) => item(s, 'x').updateFinished(true), [['finished', false, true], ['finishedAt', null, 'now'], ['updatedAt']]],
    ['updateFinished(false) on an open item', 'x', (s: RootStore) => item(s, 'x').updateFinished(false), [['updatedAt']]],
    ['updateFinished(true) on a finished item', 'y', (s: RootStore) => item(s, 'y').updateFinished(true), [['finishedAt', 'then', 'now'], ['updatedAt']]],
    ['toggleFinished on a finished item', 'y', (s: RootStore) => item(s, 'y').toggleFinished(), [['finished', true, false], ['finishedAt', 'then', null], ['updatedAt']]],
    ['updateField', 'x', (s: RootStore) => item(s, 'x').updateField('text', 'raw'), [['text', 'x', 'raw']]],
    ['updateField with the current value', 'x', (s: RootStore) => item(s, 'x').updateField('position', 'a0'), [] as string[][]],
  ])('%s', (_name, target, mutate, expected) => {
    const store = storeWith(fixture);
    const before = item(store, target).updatedAt;
    if (expected.length === 0) {
      expect(() => recorded(store, () => mutate(store))).toThrow('No operations to commit, trigger: Test');
      return;
    }
    const operations = recorded(store, () => mutate(store));
    expect(operations).toEqual(
      expected.map(([property, oldValue, newValue]) =>
        property === 'updatedAt'
          ? { type: 'update', property, oldValue: before, newValue: anyTime }
          : { type: 'update', property, oldValue, newValue: newValue === 'now' ? anyTime : newValue },
      ),
    );
  });

  it('stamps finishedAt and updatedAt with one reading of the clock', () => {
    const store = storeWith(fixture);
    change(store, () => item(store, 'x').updateFinished(true));
    const x = item(store, 'x');
    expect((x.finishedAt as Date).getTime()).toBe((x.updatedAt as Date).getTime());
  });

  it('records additions and removals with plain copies; removal of an unknown id fails', () => {
    const store = storeWith(fixture);
    const added = change(store, () => store.pool.addItem({ id: id('z'), parent_id: 'root', position: 'a2', text: 'z', createdAt: 'old' }))!;
    expect(added.operations).toEqual([{ type: 'add', itemId: id('z'), itemData: expect.objectContaining({ id: id('z'), createdAt: anyTime }) }]);
    const removed = change(store, () => store.pool.removeItemById(id('x')))!;
    expect(removed.operations).toEqual([{ type: 'remove', itemId: id('x'), itemData: record('x', 'root', 'a0') }]);
    expect(() => change(store, () => store.pool.removeItemById(id('gone')))).toThrow(`Item with id ${id('gone')} not found`);
    expect(() => change(store, () => store.pool.trashItemById(id('gone')))).toThrow(`Item with id ${id('gone')} not found`);
  });

  it('fails outside a transaction', () => {
    const store = storeWith(fixture);
    expect(() => item(store, 'x').updateText('t')).toThrow('Not in transaction');
  });

  it('leaves a loaded item untracked until its first mutator', () => {
    const store = storeWith(fixture);
    const x = item(store, 'x');
    expect(x._hasObserver).toBe(false);
    x.parent_id = id('y');
    expect(store.pool.getItemsByParentId(id('y'))).toEqual([]);
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual(['x', 'y']);
  });
});

describe('the parent id check', () => {
  it.each([
    ['root', true],
    ['trash', true],
    ['a'.repeat(24), true],
    ['1'.repeat(24), true],
    ['Root', false],
    ['A'.repeat(24), false],
    ['a'.repeat(23), false],
  ])('%s passes: %s', (parentId, passes) => {
    const store = storeWith([record('x')]);
    const attempt = () => change(store, () => item(store, 'x').updateParentId(parentId));
    if (passes) expect(attempt).not.toThrow();
    else {
      expect(attempt).toThrow(/^Validation failed: \[/);
      expect(item(store, 'x').parent_id).toBe('root');
      expect(item(store, 'x').updatedAt).toBe('2025-01-01T00:00:00.000Z');
    }
  });
});

describe('the tree', () => {
  // root: A, B; A: A1, A2; A1: A1a; B: B1
  const tree = [
    record('b', 'root', 'a1'),
    record('a', 'root', 'a0'),
    record('a2', 'a', 'a1'),
    record('a1', 'a', 'a0'),
    record('a1a', 'a1', 'a0'),
    record('b1', 'b', 'a0'),
  ];

  it('lists each level before the descendants', () => {
    const store = storeWith(tree);
    expect(store.pool.activeItems.map((i) => i.text)).toEqual(['a', 'b', 'a1', 'a2', 'a1a', 'b1']);
  });

  it('trashes only the top item; its descendants lie in the trash through it', () => {
    const store = storeWith([...tree, record('t', 'trash', 'a0')]);
    change(store, () => store.pool.trashItemById(id('a')));
    expect(store.pool.trashedItems.map((i) => i.text)).toEqual(['t', 'a', 'a1', 'a2', 'a1a']);
    expect(item(store, 'a1a').isInTrash).toBe(true);
    expect(item(store, 'a1a').parent_id).toBe(id('a1'));
    expect(item(store, 'b1').isInTrash).toBe(false);
  });

  it('leaves orphans in the pool, under no pseudo-parent, and writes them back', () => {
    const store = storeWith(tree);
    change(store, () => store.pool.removeItemById(id('a')));
    expect(item(store, 'a1').isInTrash).toBe(false);
    expect(store.pool.activeItems.map((i) => i.text)).toEqual(['b', 'b1']);
    expect(store.pool.items.length).toBe(5);
    expect(JSON.parse(store.pool.poolToJSON()).map((r: { text: string }) => r.text)).toContain('a1');
  });

  it('refuses to move an item into itself or its own subtree', () => {
    const store = storeWith(tree);
    for (const target of ['a', 'a1', 'a1a']) {
      expect(() => change(store, () => item(store, 'a').updateParentId(id(target)))).toThrow(
        `Cannot move item ${id('a')} into its own subtree (${id(target)})`,
      );
    }
    change(store, () => item(store, 'a1').updateParentId(id('b1')));
    expect(store.pool.getItemsByParentId(id('b1')).map((i) => i.text)).toEqual(['a1']);
  });

  it('stays finite on parent cycles in a loaded file', () => {
    // c1 and c2 name each other; d hangs below the cycle; s names itself.
    const store = storeWith([record('c1', 'c2'), record('c2', 'c1'), record('d', 'c1'), record('s', 's')]);
    for (const name of ['c1', 'c2', 'd', 's']) {
      expect(item(store, name).isInTrash).toBe(false);
      expect(Number.isFinite(item(store, name).progression)).toBe(true);
    }
    store.configuration.config = { ...store.configuration.config, progressionMode: 'by_task_count' };
    expect(Number.isFinite(item(store, 'c1').progression)).toBe(true);
    expect(store.pool.getItemsRecursively(id('c1')).map((i) => i.text).sort()).toEqual(['c1', 'c2', 'd']);
    store.ui.openFolder(id('d'));
    expect(store.ui.path.slice()).toEqual([id('c2'), id('c1'), id('d')]);
    change(store, () => item(store, 'c1').updateParentId('root'));
    expect(store.pool.activeItems.map((i) => i.text)).toEqual(['c1', 'c2', 'd']);
  });
});

describe('duplicate ids', () => {
  it('loads both, lists both, finds the later, writes both back', () => {
    const store = storeWith([record('dup', 'root', 'a0', { text: 'first' }), record('dup', 'root', 'a1', { text: 'second' })]);
    expect(store.pool.getItemById(id('dup'))!.text).toBe('second');
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual(['first', 'second']);
    expect(JSON.parse(store.pool.poolToJSON()).length).toBe(2);
  });

  it.each(['first', 'second'])('removing the %s holder keeps the other reachable', (removed) => {
    const store = storeWith([record('dup', 'root', 'a0', { text: 'first' }), record('dup', 'root', 'a1', { text: 'second' })]);
    const target = store.pool.items.find((i) => i.text === removed)!;
    change(store, () => store.pool.removeItemByItem(target));
    const survivor = removed === 'first' ? 'second' : 'first';
    expect(store.pool.getItemById(id('dup'))?.text).toBe(survivor);
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual([survivor]);
    change(store, () => store.pool.removeItemById(id('dup')));
    expect(store.pool.items.length).toBe(0);
    expect(store.pool.itemsById.size).toBe(0);
    expect(store.pool.hasActiveItems).toBe(false);
  });

  it('adding an item whose id is indexed appends and records it, leaving the indexes', () => {
    const store = storeWith([record('dup')]);
    const transaction = change(store, () => store.pool.addItem(record('dup', 'root', 'a1', { text: 'copy' })))!;
    expect(transaction.operations.map((o) => o.type)).toEqual(['add']);
    expect(store.pool.items.length).toBe(2);
    expect(store.pool.getItemById(id('dup'))!.text).toBe('dup');
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual(['dup']);
    change(store, () => store.pool.removeItemByItem(store.pool.items[0]));
    expect(store.pool.getItemById(id('dup'))!.text).toBe('copy');
    expect(store.pool.getItemsByParentId('root').map((i) => i.text)).toEqual(['copy']);
  });
});

describe('observation', () => {
  it('refreshes reactions on every change of an observed field or index, observer installed or not', () => {
    const store = storeWith([record('a'), record('b', 'a')]);
    const a = item(store, 'a');
    const seen: string[] = [];
    const dispose = autorun(() => {
      const children = a.children.map((child) => child.text).join(',');
      const c = store.pool.getItemById(id('c'))?.text ?? '-';
      seen.push(`${a.text} [${children}] c=${c} active=${store.pool.activeItems.length} progress=${a.progression}`);
    });
    a.text = 'direct';
    change(store, (s) => s.pool.addItem(record('c', 'a', 'a1', { finished: true })));
    change(store, (s) => item(s, 'b').updateParentId('root'));
    change(store, (s) => item(s, 'c').updateText('renamed'));
    dispose();
    expect(seen).toEqual([
      'a [b] c=- active=2 progress=0',
      'direct [b] c=- active=2 progress=0',
      'direct [b,c] c=c active=3 progress=0.5',
      'direct [c] c=c active=3 progress=1',
      'direct [renamed] c=renamed active=3 progress=1',
    ]);
  });
});

describe('bulk removal and addition', () => {
  /** What a test can compare of a pool: the list, both indexes and the recorded operations. */
  function shape(store: RootStore, operations: readonly Operation[]) {
    const pool = store.pool;
    const lists = [...pool.itemsByParentId.keys()].sort().map((parent) => [parent, pool.itemsByParentId.get(parent)!.map((i) => i.text)]);
    return {
      items: pool.items.map((i) => i.text),
      byId: [...pool.itemsById.entries()].map(([key, i]) => [key, i.text]).sort(),
      lists,
      operations: operations.map((o) => [o.type, o.itemId]),
    };
  }

  const names = ['a', 'b', 'c', 'd'];
  const document = fc.array(fc.record({ name: fc.constantFrom(...names), parent: fc.constantFrom('root', 'trash', ...names) }), { maxLength: 12 });

  it('removes what one removal after another would, recording the same operations, and undoes alike', () => {
    fc.assert(
      fc.property(document, fc.array(fc.nat(11), { maxLength: 12 }), (elements, picks) => {
        const records = elements.map(({ name, parent }, n) => record(name, parent, `a${n}`, { text: `${name}${n}` }));
        const one = storeWith(records);
        const many = storeWith(records);
        const chosen = (store: RootStore) => picks.filter((n) => n < records.length).map((n) => store.pool.items[n]);
        const sequential = chosen(one);
        const batched = chosen(many);
        if (sequential.length === 0) return;
        const a = change(one, (s) => sequential.forEach((i) => s.pool.removeItemByItem(i)));
        const b = change(many, (s) => s.pool.removeItems(batched));
        expect(shape(many, b!.operations)).toEqual(shape(one, a!.operations));
        one.transactions.undo();
        many.transactions.undo();
        one.transactions.redo();
        many.transactions.redo();
        expect(shape(many, many.transactions.undoStack.at(-1)!.operations)).toEqual(shape(one, one.transactions.undoStack.at(-1)!.operations));
      }),
    );
  });

  it('adds what one addition after another would, recording the same operations, and undoes alike', () => {
    fc.assert(
      fc.property(document, document, (elements, added) => {
        const records = elements.map(({ name, parent }, n) => record(name, parent, `a${n}`, { text: `${name}${n}` }));
        const adding = added.map(({ name, parent }, n) => record(name, parent, `b${n}`, { text: `new ${name}${n}` }));
        const one = storeWith(records);
        const many = storeWith(records);
        const a = one.transactions.transaction(() => adding.forEach((r) => one.pool.addItem(r)), 'Test', 'file');
        const b = many.transactions.transaction(() => many.pool.addItems(adding), 'Test', 'file');
        expect(shape(many, b!.operations)).toEqual(shape(one, a!.operations));
      }),
    );
  });

  // What undo did before it took runs of additions and removals together: one inverse step per operation.
  function undoOneByOne(store: RootStore) {
    const transactions = store.transactions;
    const undone = transactions.undoStack.pop()!;
    return transactions.transaction(
      () => {
        for (let index = undone.operations.length - 1; index >= 0; index--) {
          const operation = undone.operations[index];
          if (operation.type === 'update') store.pool.itemsById.peek(operation.itemId)?.updateField(operation.property, operation.oldValue ?? null);
          else if (operation.type === 'add') store.pool.removeItemById(operation.itemId);
          else if (operation.itemData) store.pool.addItem(operation.itemData);
        }
      },
      'applyInverse',
      'undo',
    );
  }

  const step = fc.oneof(
    fc.record({ kind: fc.constant('add' as const), name: fc.constantFrom(...names), parent: fc.constantFrom('root', ...names) }),
    fc.record({ kind: fc.constantFrom('remove' as const, 'text' as const, 'trash' as const), pick: fc.nat(20) }),
  );

  it('undoes a transaction of mixed additions, removals and updates as one inverse step per operation would', () => {
    fc.assert(
      fc.property(document, fc.array(step, { maxLength: 16 }), (elements, steps) => {
        const records = elements.map(({ name, parent }, n) => record(name, parent, `a${n}`, { text: `${name}${n}` }));
        const one = storeWith(records);
        const many = storeWith(records);
        const run = (store: RootStore) =>
          change(store, (s) =>
            steps.forEach((step, n) => {
              const items = s.pool.items;
              if (step.kind === 'add') s.pool.addItem(record(step.name, step.parent, `c${n}`, { text: `added ${n}` }));
              else if (items.length === 0) return;
              else if (step.kind === 'remove') s.pool.removeItems([items[step.pick % items.length], items[(step.pick + 1) % items.length]]);
              else if (step.kind === 'text') items[step.pick % items.length].updateText(`text ${n}`);
              else s.pool.trashItemByItem(items[step.pick % items.length]);
            }),
          );
        const outcome = (fn: () => unknown) => {
          try {
            fn();
            return 'done';
          } catch (error) {
            return String(error);
          }
        };
        // A transaction that recorded nothing is refused alike in both.
        if (outcome(() => run(one)) !== 'done' || outcome(() => run(many)) !== 'done') return;
        let expected: Operation[] = [];
        const reference = outcome(() => (expected = undoOneByOne(one)!.operations));
        const batched = outcome(() => many.transactions.undo());
        expect(batched).toBe(reference);
        if (reference !== 'done') return;
        expect(shape(many, many.transactions.redoStack.at(-1)!.operations)).toEqual(shape(one, expected));
      }),
    );
  });
});
