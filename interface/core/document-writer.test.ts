import { beforeEach, describe, expect, it, vi } from 'vitest';
import { writePool } from './document-writer';
import { fakeHost } from './testing/fake-host';
import { change, id, record, storeWith } from './testing/fixtures';
import { SAVE_PIECE_CHARS } from './timings';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => {
  fakeHost.reset();
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

/** A document whose text takes a few pieces. */
function largeRecords() {
  const records = [];
  const text = 'x'.repeat(200);
  for (let n = 0; records.length * 400 < SAVE_PIECE_CHARS * 6; n++) {
    records.push(record(`n${n}`, 'root', `a${n.toString(36).padStart(4, '0')}`, { text: `${n} ${text} "é"\n` }));
  }
  return records;
}

/** Answers the staging like the host, and records each command with the length of its text. */
function recordHost() {
  const calls: string[] = [];
  const staged: string[] = [];
  let written = '';
  fakeHost.overrides.set('plugin:fs|stage_text_piece', (args) => {
    calls.push(args.id === undefined ? 'stage new' : `stage ${args.id} #${args.index}`);
    if (args.id === undefined) staged.push(args.text as string);
    else staged[(args.index as number) + 1] = args.text as string;
    return 3;
  });
  fakeHost.overrides.set('atomic_write', (args) => {
    calls.push(`atomic_write ${args.filePath} staged ${args.stagedText}`);
    written = staged.join('') + (args.content as string);
    return null;
  });
  return { calls, staged, written: () => written };
}

describe('writing the document', () => {
  it('writes a small document with one atomic write of the whole text', async () => {
    const store = storeWith([record('a'), record('b', 'a')]);
    const seen: Record<string, unknown>[] = [];
    fakeHost.overrides.set('atomic_write', (args) => (seen.push(args), null));
    await writePool(store.pool, '/docs/small.qvn');
    expect(seen).toEqual([{ filePath: '/docs/small.qvn', content: store.pool.poolToJSON() }]);
  });

  it('hands a large text over in pieces and commits it with one atomic write, byte for byte', async () => {
    const store = storeWith(largeRecords());
    const host = recordHost();
    await writePool(store.pool, '/docs/large.qvn');
    const pieces = host.staged.length;
    expect(pieces).toBeGreaterThanOrEqual(2);
    const numbered = Array.from({ length: pieces - 1 }, (_, index) => `stage 3 #${index}`);
    expect(host.calls).toEqual(['stage new', ...numbered, 'atomic_write /docs/large.qvn staged 3']);
    expect(host.staged.every((piece) => piece.length >= SAVE_PIECE_CHARS)).toBe(true);
    expect(host.written()).toBe(store.pool.poolToJSON());
  });

  it('fails with the host text of a refused piece and commits nothing', async () => {
    const store = storeWith(largeRecords());
    const host = recordHost();
    fakeHost.overrides.set('plugin:fs|stage_text_piece', (args) => {
      if (args.index === 0) throw 'The staged text already has its piece 0';
      return 3;
    });
    await expect(writePool(store.pool, '/docs/large.qvn')).rejects.toBe('The staged text already has its piece 0');
    expect(host.calls.filter((call) => call.startsWith('atomic_write'))).toEqual([]);
  });

  it('commits overlapping saves in the order they began, so the file never goes back to an older text', async () => {
    const store = storeWith(largeRecords());
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    fakeHost.overrides.set('plugin:fs|stage_text_piece', async (args) => {
      // The first save's pieces are slow to be taken; the second save has none.
      await held;
      return args.id ?? 5;
    });
    const written: string[] = [];
    fakeHost.overrides.set('atomic_write', (args) => (written.push(args.stagedText === undefined ? 'second' : 'first'), null));
    const first = writePool(store.pool, '/docs/large.qvn');
    change(store, (s) => s.pool.removeItems(s.pool.items.slice(1)));
    const second = writePool(store.pool, '/docs/large.qvn');
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(written).toEqual([]);
    release();
    await Promise.all([first, second]);
    expect(written).toEqual(['first', 'second']);
  });

  it('writes the document as it stood when the save began, whatever changes while the pieces travel', async () => {
    const store = storeWith(largeRecords());
    const before = store.pool.poolToJSON();
    let pieces = 0;
    const staged: string[] = [];
    fakeHost.overrides.set('plugin:fs|stage_text_piece', (args) => {
      staged.push(args.text as string);
      // Between pieces the user goes on: an edit, a new item, a removal.
      change(store, (s) => {
        const items = s.pool.items;
        items[items.length - 1 - pieces].updateText(`edited ${pieces}`);
        s.pool.addItem(record(`new${pieces}`));
        s.pool.removeItemByItem(items[pieces]);
      });
      pieces++;
      return 7;
    });
    let written = '';
    fakeHost.overrides.set('atomic_write', (args) => {
      expect(args.stagedText).toBe(7);
      written = staged.join('') + (args.content as string);
      return null;
    });
    await writePool(store.pool, '/docs/large.qvn');
    expect(pieces).toBeGreaterThan(1);
    expect(written).toBe(before);
    expect(store.pool.poolToJSON()).not.toBe(before);
    expect(store.pool.getItemById(id('new0'))).toBeDefined();
  });
});
