import { describe, expect, it } from 'vitest';
import { fileNameFromPath, folderOfPath, shortenFolderPath } from './paths';

describe('path display', () => {
  it.each([
    ['/Users/me/Documents/list.qvn', '/Users/me/Documents', 'list.qvn'],
    ['/Users/me/Documents/Projects/Clients/Acme/list.qvn', '/Users/.../Acme', 'list.qvn'],
    ['/list.qvn', '/list.qvn', 'list.qvn'],
    ['C:\\Users\\me\\Documents\\Work\\Projects\\List\\list.qvn', 'C:\\Users\\...\\List', 'list.qvn'],
    ['notes.qvn', 'notes.qvn', 'notes.qvn'],
    ['docs/list.qvn', 'docs', 'list.qvn'],
    ['/home/me/lists/', '/home/me/lists', 'lists'],
    // A folder of exactly 30 characters stays whole; one more is shortened.
    [`/${'a'.repeat(29)}/x.qvn`, `/${'a'.repeat(29)}`, 'x.qvn'],
    [`/${'a'.repeat(14)}/${'b'.repeat(15)}/x.qvn`, `/${'a'.repeat(14)}/.../${'b'.repeat(15)}`, 'x.qvn'],
  ])('%s shows %s and %s', (path, folder, name) => {
    expect(shortenFolderPath(path, 30)).toBe(folder);
    expect(fileNameFromPath(path)).toBe(name);
  });

  it('gives no file name for a path without components', () => {
    expect(fileNameFromPath('')).toBe('');
    expect(fileNameFromPath('/')).toBe('');
  });

  it.each([
    ['/home/me/lists/plan.qvn', '/home/me/lists'],
    ['/plan.qvn', '/'],
    ['plan.qvn', ''],
    ['C:\\Users\\me\\plan.qvn', 'C:\\Users\\me'],
  ])('the folder of %s is "%s"', (path, folder) => {
    expect(folderOfPath(path)).toBe(folder);
  });
});
