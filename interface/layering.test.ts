// The interface's layers import only downward: a module may import its own layer
// and the layers below it, never one above. Tests may reach anywhere.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const ROOT = resolve(__dirname);
const LAYERS = ['core', 'input', 'views', 'dialogs', 'stack', 'print', 'system', 'shell'] as const;
const IMPORT = /(?:^|\n)\s*(?:import|export)\s[^'"]*?from\s+['"](\.[^'"]+)['"]|(?:^|\n)\s*import\s+['"](\.[^'"]+)['"]/g;

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'testing' ? [] : sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

function layerOf(path: string): number {
  return LAYERS.indexOf(relative(ROOT, path).split(sep)[0] as (typeof LAYERS)[number]);
}

function upwardImports(): string[] {
  const found: string[] = [];
  for (const file of sources(ROOT)) {
    const own = layerOf(file);
    if (own < 0) continue;
    for (const match of readFileSync(file, 'utf8').matchAll(IMPORT)) {
      const target = resolve(dirname(file), match[1] ?? match[2]);
      const layer = layerOf(target);
      if (layer > own) found.push(`${relative(ROOT, file)} imports ${relative(ROOT, target)}`);
    }
  }
  return found;
}

describe('interface layers', () => {
  it('import only their own layer and the ones below', () => {
    expect(upwardImports()).toEqual([]);
  });
});
