// One row of a tree list: guide lines, the top row's icon or a leading mark,
// the text, and an optional mark at the right end.
import type { ReactNode } from 'react';
import { shownText } from '../../core/shown-text';
import { FontIcon } from '../../views/kit/FontIcon';
import { pointerMoved } from '../shared/pointer-motion';
import { TREE_GUIDE_OFFSET_PX as GUIDE, TREE_INDENT_PX as INDENT, TREE_ROW_MARGIN_PX as MARGIN } from '../timings';
import { TREE_TEXT } from './texts';
import type { TreeNode } from './tree-node';
import './tree.css';

export interface TreeRowProps {
  node: TreeNode;
  highlighted: boolean;
  /** The top row's icon: "house" in the picker, "trash" in the trash menu. */
  topIcon: string;
  /** Drawn before an item's text: a status mark or a check box. */
  leading?: ReactNode;
  /** Drawn at the right end of the row. */
  trailing?: ReactNode;
  /** The pointer moved onto or over the row; a list scrolling under a resting pointer does not count. */
  onPoint: () => void;
  onChoose: () => void;
}

/** The guide lines of a row, from its `isLastAtLevel` flags. */
function Guides({ node }: { node: TreeNode }) {
  const lines: ReactNode[] = [];
  const level = node.level;
  for (let k = 1; k < level; k++) {
    if (!node.isLastAtLevel[k - 1]) lines.push(<span key={`v${k}`} className="tree-guide tree-guide--full" style={{ left: MARGIN + INDENT * (k - 1) + GUIDE }} />);
  }
  if (level >= 1) {
    const own = MARGIN + INDENT * (level - 1) + GUIDE;
    const last = node.isLastAtLevel[level - 1];
    lines.push(<span key="own" className={`tree-guide ${last ? 'tree-guide--top' : 'tree-guide--full'}`} style={{ left: own }} />);
    lines.push(<span key="h" className="tree-guide tree-guide--across" style={{ left: own, width: INDENT }} />);
  }
  if (node.hasChildren) lines.push(<span key="down" className="tree-guide tree-guide--bottom" style={{ left: MARGIN + INDENT * level + GUIDE }} />);
  return <>{lines}</>;
}

export function TreeRow({ node, highlighted, topIcon, leading, trailing, onPoint, onChoose }: TreeRowProps) {
  const blank = !/\S/.test(node.text);
  return (
    <div
      className="tree-row"
      role="option"
      aria-selected={highlighted}
      data-highlighted={highlighted || undefined}
      data-id={node.id}
      data-level={node.level}
      onPointerMove={(event) => pointerMoved(event) && onPoint()}
      onClick={onChoose}
    >
      <Guides node={node} />
      <div className="tree-row__content" style={{ paddingLeft: MARGIN + INDENT * node.level }}>
        {node.isRoot ? (
          <span className="tree-row__top-icon" data-icon-name={topIcon}>
            <FontIcon name={topIcon} className={`tree-row__top-glyph tree-row__top-glyph--${topIcon}`} />
          </span>
        ) : (
          leading
        )}
        <span className="tree-row__text">{blank ? <em className="tree-row__empty">{TREE_TEXT.empty}</em> : shownText(node.text)}</span>
        {trailing}
      </div>
    </div>
  );
}
