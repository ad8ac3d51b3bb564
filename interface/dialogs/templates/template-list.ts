// The built-in templates, in the order the template dialog lists them.
import type { ItemRecord } from '../../core/item';
import { generateStressItems } from './stress-test';
import { itemsFromTemplateTree } from './template-tree';
import { websiteCreationTree } from './website-creation';

export interface Template {
  id: string;
  name: string;
  description: string;
  /** An icon-font name. */
  icon: string;
  /** A new list of item records each time. */
  generate: () => ItemRecord[];
}

export const TemplateList: readonly Template[] = [
  {
    id: 'website-creation',
    name: 'Website Creation',
    description: 'Complete checklist for building a website from scratch',
    icon: 'globe',
    generate: () => itemsFromTemplateTree(websiteCreationTree()),
  },
  {
    id: 'stress-test',
    name: 'Stress Test',
    description: 'Large dataset for performance testing (20k+ items)',
    icon: 'chart-line',
    generate: generateStressItems,
  },
];

export function findTemplate(id: string): Template | undefined {
  return TemplateList.find((template) => template.id === id);
}
