// The clipboard's exchange format: a Markdown task list, one line per item,
// two spaces of indentation per level, children after their parent.

/** What the writer needs of an item. */
export interface ChecklistSource {
  readonly id: string;
  readonly text: string;
  readonly finished: boolean;
}

/** One parsed line with the lines nested under it. */
export interface ChecklistNode {
  text: string;
  finished: boolean;
  depth: number;
  children: ChecklistNode[];
}

const TASK_LINE = /^(\s*)- \[(x| |)\] (.+)$/i;
const INDENT = '  ';

/**
 * The task list of the given top items and their subtrees; `childrenOf` gives
 * an item's children in position order. A subtree met twice is not repeated.
 */
export function toMarkdownChecklist<T extends ChecklistSource>(
  items: readonly T[],
  childrenOf: (item: T) => readonly T[],
): string {
  const lines: string[] = [];
  const seen = new Set<string>();
  const write = (item: T, depth: number) => {
    if (seen.has(item.id)) return;
    seen.add(item.id);
    lines.push(`${INDENT.repeat(depth)}- [${item.finished ? 'x' : ' '}] ${item.text}`);
    for (const child of childrenOf(item)) write(child, depth + 1);
  };
  for (const item of items) write(item, 0);
  return lines.join('\n');
}

/**
 * The top items of a task list. Lines that are not task lines are skipped; a
 * line's parent is the nearest earlier task line of smaller depth. Windows
 * line ends are read like plain line feeds.
 */
export function parseMarkdownChecklist(text: string): ChecklistNode[] {
  const top: ChecklistNode[] = [];
  const open: ChecklistNode[] = [];
  for (const raw of text.split('\n')) {
    const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
    if (line.trim() === '') continue;
    const match = TASK_LINE.exec(line);
    if (match === null) continue;
    const node: ChecklistNode = {
      depth: match[1].length / 2,
      finished: match[2].toLowerCase() === 'x',
      text: match[3].trim(),
      children: [],
    };
    while (open.length > 0 && open[open.length - 1].depth >= node.depth) open.pop();
    if (open.length === 0) top.push(node);
    else open[open.length - 1].children.push(node);
    open.push(node);
  }
  return top;
}
