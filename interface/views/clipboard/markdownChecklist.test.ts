import { describe, expect, it } from 'vitest';
import { parseMarkdownChecklist, toMarkdownChecklist, type ChecklistNode, type ChecklistSource } from './markdownChecklist';

type Tree = ChecklistSource & { kids: Tree[] };
const node = (id: string, finished: boolean, kids: Tree[] = []): Tree => ({ id, text: id, finished, kids });
const write = (items: Tree[]) => toMarkdownChecklist(items, (item) => item.kids);

/** Parsed tree as compact text: "text[x](child, ...)". */
function shape(nodes: ChecklistNode[]): string {
  return nodes.map((n) => `${n.text || "\"\""}${n.finished ? '[x]' : ''}${n.children.length ? `(${shape(n.children)})` : ''}`).join(', ');
}

describe('toMarkdownChecklist', () => {
  it('writes each subtree indented two spaces per level, without a final line break', () => {
    expect(write([node('P', true, [node('C', false, [node('G', true)])]), node('Q', false)])).toBe(
      '- [x] P\n  - [ ] C\n    - [x] G\n- [ ] Q',
    );
  });

  it('writes an item listed twice only once', () => {
    const child = node('C', false);
    expect(write([node('P', false, [child]), child])).toBe('- [ ] P\n  - [ ] C');
  });
});

describe('parseMarkdownChecklist', () => {
  it.each([
    ['marks and nesting', '- [ ] one\n    - [X] two\n  - [ ] three', 'one(two[x], three)'],
    ['depths 0, 2, 1 give two children', '- [ ] a\n    - [ ] b\n  - [ ] c', 'a(b, c)'],
    ['empty brackets are open', '- [] a', 'a'],
    ['odd indentation is half a level', '- [ ] a\n   - [ ] b\n  - [ ] c', 'a(b, c)'],
    ['a tab is one character', '- [ ] a\n\t- [ ] b', 'a(b)'],
    ['other lines and blank lines are skipped', '* [ ] no\n\n  \ntext\n- [x] yes', 'yes[x]'],
    ['CRLF reads like LF', '- [ ] one\r\n    - [X] two\r\n  - [ ] three\r\n', 'one(two[x], three)'],
    ['text is trimmed and may end empty', '- [ ]    ', '""'],
  ])('%s', (_, text, expected) => {
    expect(shape(parseMarkdownChecklist(text))).toBe(expected);
  });

  it('reads back what it writes', () => {
    const text = write([node('P', false, [node('P1', true), node('P2', false)])]);
    expect(shape(parseMarkdownChecklist(text))).toBe('P(P1[x], P2)');
  });
});
