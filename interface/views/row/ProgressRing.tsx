// A ring showing the progress of an item with children: a growing sector, and
// the check mark once complete. A new value is reached by a 500 ms animation.
// Every ring is a trigger of one tooltip, mounted once where rings are drawn.
import { Tooltip } from '@base-ui/react/tooltip';
import { useEffect, useRef, useState } from 'react';
import { VIEW_TEXTS } from '../texts';
import { RING_ANIMATION_MS } from '../timings';
import { checkMarkPoints, sectorPath } from './checkMark';
import './row.css';

export interface ProgressRingProps {
  progress: number;
  size?: number;
  strokeWidth?: number;
  outerColor?: string;
  progressColor?: string;
}

const PADDING = 3;
const RING_TOOLTIP_GAP_PX = 3;
const clamp = (value: number) => Math.min(1, Math.max(0, value));

/** The one tooltip of the rings; each ring hands it its shown percent. */
const RING_TOOLTIP = Tooltip.createHandle<number>();

/** The rings' tooltip, with the percent of the ring under the pointer. */
export function RingTooltip() {
  return (
    <Tooltip.Root handle={RING_TOOLTIP}>
      {({ payload }) => (
        <Tooltip.Portal>
          <Tooltip.Positioner sideOffset={RING_TOOLTIP_GAP_PX} className="kit-tooltip-positioner">
            <Tooltip.Popup className="kit-tooltip ring-tooltip">{VIEW_TEXTS.percent(payload ?? 0)}</Tooltip.Popup>
          </Tooltip.Positioner>
        </Tooltip.Portal>
      )}
    </Tooltip.Root>
  );
}

/** The shown value, moving linearly to the target; a new target starts from what is shown. */
function useAnimatedValue(target: number): number {
  const [shown, setShown] = useState(target);
  const current = useRef(target);
  useEffect(() => {
    const from = current.current;
    if (from === target) return;
    const begin = performance.now();
    let frame = 0;
    const step = (now: number) => {
      const t = Math.min(1, (now - begin) / RING_ANIMATION_MS);
      current.current = from + (target - from) * t;
      setShown(current.current);
      if (t < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}

export function ProgressRing({ progress, size = 20, strokeWidth = 2, outerColor = '#e6e6e6', progressColor = '#00aaff' }: ProgressRingProps) {
  const shown = useAnimatedValue(clamp(progress));
  const side = size + 4;
  const c = side / 2;
  const b = (size - strokeWidth) / 2;
  const complete = shown >= 1;
  const colour = complete ? progressColor : outerColor;
  const ring = (
    <svg className="progress-ring" width={side} height={side} viewBox={`0 0 ${side} ${side}`}>
      <circle className="halo" cx={c} cy={c} r={b + 2} fill={colour} />
      <circle cx={c} cy={c} r={b} fill="none" stroke={colour} strokeWidth={strokeWidth} />
      {shown > 0 && shown < 1 && <path d={sectorPath(c, c, b - PADDING, shown)} fill={progressColor} />}
      {complete && (
        <polyline
          points={checkMarkPoints(side)}
          fill="none"
          stroke={progressColor}
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
      )}
    </svg>
  );
  return <Tooltip.Trigger handle={RING_TOOLTIP} payload={Math.round(shown * 100)} render={ring} />;
}
