import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CUID2_PATTERN, ROOT_ID } from '../../core/ids';
import type { ItemRecord } from '../../core/item';
import type { RootStore } from '../../core/root-store';
import { change, id, record, storeWith } from '../../core/testing/fixtures';
import { calls, dialogAnswers, files, installFilesHost } from '../testing/files-host';
import { NewFromTemplateCommand, OpenTemplateDialogCommand } from './template-commands';
import { TemplateList, findTemplate } from './template-list';
import { parseOutline } from './template-tree';
import { websiteCreationTree } from './website-creation';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

/** Depth of every record (1 for the root's children), checking that parents come first. */
function depths(records: readonly ItemRecord[]): number[] {
  const depthOf = new Map<string, number>([[ROOT_ID, 0]]);
  return records.map((r) => {
    const parentDepth = depthOf.get(r.parent_id);
    if (parentDepth === undefined) throw new Error(`parent of ${r.text} comes later`);
    depthOf.set(r.id, parentDepth + 1);
    return parentDepth + 1;
  });
}

function histogram(values: number[]): Record<number, number> {
  const counts: Record<number, number> = {};
  for (const value of values) counts[value] = (counts[value] ?? 0) + 1;
  return counts;
}

describe('templates', () => {
  it('lists the two templates in order', () => {
    expect(TemplateList.map(({ id, name, description, icon }) => ({ id, name, description, icon }))).toEqual([
      { id: 'website-creation', name: 'Website Creation', description: 'Complete checklist for building a website from scratch', icon: 'globe' },
      { id: 'stress-test', name: 'Stress Test', description: 'Large dataset for performance testing (20k+ items)', icon: 'chart-line' },
    ]);
  });

  it.each([
    ['website-creation', 830, { 1: 4, 2: 44, 3: 280, 4: 502 }],
    ['stress-test', 23430, { 1: 30, 2: 150, 3: 750, 4: 3750, 5: 18750 }],
  ])('%s makes %i fresh, unfinished records in pre-order', (templateId, count, levels) => {
    const records = findTemplate(templateId)!.generate();
    expect(records).toHaveLength(count);
    expect(histogram(depths(records))).toEqual(levels);
    expect(new Set(records.map((r) => r.id)).size).toBe(count);
    expect(records.every((r) => CUID2_PATTERN.test(r.id) && !r.finished && r.finishedAt === null)).toBe(true);
    // Pre-order: an item's subtree follows it at once, so each record's parent is the
    // nearest earlier record one level up.
    const depth = depths(records);
    records.forEach((r, index) => {
      if (depth[index] === 1) return;
      let parent = index - 1;
      while (depth[parent] !== depth[index] - 1) parent--;
      expect(r.parent_id).toBe(records[parent].id);
    });
    // Sibling lists are keyed "a0", "a1", ... and stamped with one clock reading.
    const siblings = records.filter((r) => r.parent_id === records[0].parent_id);
    expect(siblings.map((r) => r.position).slice(0, 3)).toEqual(['a0', 'a1', 'a2']);
    expect(new Set(siblings.map((r) => (r.createdAt as Date).getTime())).size).toBe(1);
    expect(records.every((r) => r.createdAt === r.updatedAt)).toBe(true);
    expect(findTemplate(templateId)!.generate()[0].id).not.toBe(records[0].id);
  });

  it('gives the website tree its branches, first levels and short texts', () => {
    const tree = websiteCreationTree();
    const size = (nodes: readonly { children?: unknown[] }[]): number =>
      nodes.reduce((sum, node) => sum + 1 + size((node.children ?? []) as { children?: unknown[] }[]), 0);
    expect(tree.map((node) => [node.text, size(node.children!)])).toEqual([
      ['Requirements specification', 231],
      ['Design system and wireframes', 216],
      ['Development', 252],
      ['Analytics & SEO', 127],
    ]);
    expect(tree.map((node) => node.children!.map((child) => child.text))).toEqual([
      [
        'Context', 'Company overview', 'Website objectives', 'Website scope', 'Personas', 'User journeys', 'Sitemap',
        'Page details', 'Functional requirements', 'Non functional requirements', 'Technical constraints', 'Content',
        'SEO details', 'Validation',
      ],
      ['Design tokens', 'Shared components', 'Layout components', 'Page wireframes'],
      ['Project setup', 'Design system implementation', 'Shared UI components', 'Layout components', 'Pages', 'SEO and performance', 'Quality assurance'],
      [
        'Privacy by design foundations', 'Consent management platform', 'Cookie categorization', 'Consent logic',
        'Analytics configuration', 'Analytics events', 'Consent based triggering', 'Legal documentation', 'Monitoring',
        'Search Console', 'Ethical SEO monitoring', 'Keyword tracking', 'Off page SEO principles', 'Brand identity references',
        'Local SEO', 'Citations management', 'Backlinks acquisition', 'Content promotion ethics', 'Reporting',
      ],
    ]);
    expect(tree[0].children![0].children!.map((node) => node.text)).toEqual([
      'Create document', 'Document name', 'Document title', 'Client name', 'Project name', 'Date', 'Version number', 'Document status',
    ]);
    const texts = findTemplate('website-creation')!.generate().map((r) => r.text);
    expect(new Set(texts).size).toBe(557);
    expect(depths(findTemplate('website-creation')!.generate()).every((d, i) => d < 3 || texts[i].length <= 40)).toBe(true);
  });

  it('reads outlines by indent and refuses a jump of two levels', () => {
    expect(parseOutline('A\n  A1\n\n  A2\n    A2a\nB\n')).toEqual([
      { text: 'A', children: [{ text: 'A1' }, { text: 'A2', children: [{ text: 'A2a' }] }] },
      { text: 'B' },
    ]);
    expect(() => parseOutline('A\n    A1')).toThrow();
  });
});

describe('New from Template', () => {
  const DOC = [record('a', 'root', 'a0'), record('b', 'root', 'a1')];
  const make = (templateId: string) => new NewFromTemplateCommand('NewFromTemplateWithMouse', { templateId });
  const inDialog = (store: RootStore) => {
    store.ui.setTemplateDialog({ isOpen: true });
    return store;
  };

  beforeEach(() => {
    installFilesHost();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
  });
  afterEach(() => vi.restoreAllMocks());

  it('writes the generated document, installs it and selects its first root item', async () => {
    const store = inDialog(storeWith(DOC, '/docs/old.qvn'));
    dialogAnswers.push('/docs/site.qvn');
    const command = make('website-creation');
    expect(command.canExecute(store)).toBe(true);
    await command.execute(store);
    expect(store.ui.templateDialog.isOpen).toBe(false);
    expect(calls.map((call) => call.cmd)).toEqual(['plugin:dialog|save', 'atomic_write']);
    expect(files.get('/docs/site.qvn')).toBe(store.pool.poolToJSON());
    expect(store.pool.items).toHaveLength(830);
    expect(store.file.currentFile).toBe('/docs/site.qvn');
    expect(store.configuration.get('recentFiles')[0]).toBe('/docs/site.qvn');
    expect(store.pool.getItemById(store.ui.selection[0])!.text).toBe('Requirements specification');
    expect(store.transactions.canUndo).toBe(false);
  });

  it('changes nothing when the save dialog is cancelled', async () => {
    const store = inDialog(storeWith(DOC, '/docs/old.qvn'));
    store.ui.selectedItem(id('b'));
    change(store, (s) => s.pool.getItemById(id('a'))!.updateText('kept'));
    dialogAnswers.push(null);
    await make('stress-test').execute(store);
    expect(store.file.currentFile).toBe('/docs/old.qvn');
    expect(store.pool.items).toHaveLength(2);
    expect([...store.ui.selection]).toEqual([id('b')]);
    expect(store.transactions.canUndo).toBe(true);
  });

  it('reports an unknown template and leaves the dialog open', async () => {
    const store = inDialog(storeWith(DOC));
    await make('nope').execute(store);
    expect(console.error).toHaveBeenCalledWith('Template with id nope not found');
    expect(store.ui.templateDialog.isOpen).toBe(true);
    expect(calls).toEqual([]);
  });

  it('opens the template dialog only where a document may be replaced', () => {
    const store = storeWith(DOC);
    store.ui.setEditingItemId(id('a'));
    const command = new OpenTemplateDialogCommand('OpenTemplateDialogWithMouse');
    expect(command.canExecute(store)).toBe(false);
    store.ui.setEditingItemId(null);
    command.execute(store);
    expect(store.ui.context).toBe('dialog-templatemenu');
  });
});
