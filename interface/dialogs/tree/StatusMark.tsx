// The picker's status mark: a progress ring for a parent, a round check box for a leaf.
import { observer } from 'mobx-react-lite';
import type { Item } from '../../core/item';
import { FontIcon } from '../../views/kit/FontIcon';

const SIZE = 18;
const STROKE = 1.5;
const RADIUS = (SIZE - STROKE) / 2;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export const StatusMark = observer(function StatusMark({ item }: { item: Item }) {
  if (item.hasChildren) {
    const progress = Math.min(Math.max(item.progression, 0), 1);
    return (
      <span className="tree-mark" data-mark="progress" data-progress={progress}>
        <svg width={SIZE} height={SIZE} viewBox={`0 0 ${SIZE} ${SIZE}`} aria-hidden="true">
          <circle cx={SIZE / 2} cy={SIZE / 2} r={RADIUS} fill="none" stroke="currentColor" strokeOpacity={0.35} strokeWidth={STROKE} />
          <circle
            cx={SIZE / 2}
            cy={SIZE / 2}
            r={RADIUS}
            fill="none"
            stroke="currentColor"
            strokeWidth={STROKE}
            strokeDasharray={CIRCUMFERENCE}
            strokeDashoffset={CIRCUMFERENCE * (1 - progress)}
            transform={`rotate(-90 ${SIZE / 2} ${SIZE / 2})`}
          />
        </svg>
      </span>
    );
  }
  return (
    <span className="tree-mark" data-mark="checkbox" data-finished={item.finished}>
      <svg width={SIZE} height={SIZE} viewBox={`0 0 ${SIZE} ${SIZE}`} aria-hidden="true">
        <circle cx={SIZE / 2} cy={SIZE / 2} r={RADIUS} fill="none" stroke="currentColor" strokeWidth={STROKE} />
      </svg>
      {item.finished && <FontIcon name="check" className="tree-mark__check" />}
    </span>
  );
});
