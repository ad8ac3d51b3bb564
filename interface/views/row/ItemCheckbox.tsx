// A square check box drawn in SVG, with a hover halo and a check mark drawn in
// when it becomes checked (a box drawn checked shows its mark at once).
import { useEffect, useRef } from 'react';
import { VIEW_TEXTS } from '../texts';
import { checkMarkPoints } from './checkMark';
import './row.css';

export interface ItemCheckboxProps {
  checked: boolean;
  onChange?: () => void;
  size?: number;
  strokeWidth?: number;
  checkedColor?: string;
  uncheckedColor?: string;
}

/** True once the box, drawn unchecked or unchecked since, is checked: its mark then draws in. */
function useDrawsIn(checked: boolean): boolean {
  const checkedSinceDrawn = useRef(checked);
  useEffect(() => {
    if (!checked) checkedSinceDrawn.current = false;
  }, [checked]);
  return checked && !checkedSinceDrawn.current;
}

export function ItemCheckbox({
  checked,
  onChange,
  size = 20,
  strokeWidth = 2,
  checkedColor = '#00aaff',
  uncheckedColor = '#e6e6e6',
}: ItemCheckboxProps) {
  const side = size + 4;
  const colour = checked ? checkedColor : uncheckedColor;
  const drawsIn = useDrawsIn(checked);
  return (
    <svg
      className="item-checkbox"
      width={side}
      height={side}
      viewBox={`0 0 ${side} ${side}`}
      onClick={(event) => {
        event.stopPropagation();
        onChange?.();
      }}
    >
      <title>{VIEW_TEXTS.checkBox}</title>
      <rect className="halo" x={1} y={1} width={size + 2} height={size + 2} rx={6} fill={colour} />
      <rect
        x={2 + strokeWidth / 2}
        y={2 + strokeWidth / 2}
        width={size - strokeWidth}
        height={size - strokeWidth}
        rx={4}
        fill="none"
        stroke={colour}
        strokeWidth={strokeWidth}
      />
      {checked && (
        <polyline
          className={drawsIn ? 'check-mark check-mark--draw-in' : 'check-mark'}
          points={checkMarkPoints(side)}
          pathLength={1}
          fill="none"
          stroke={checkedColor}
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
      )}
    </svg>
  );
}
