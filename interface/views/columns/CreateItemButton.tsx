// The full-width "create" button at the end of a column; it pulses in the
// accent colour while the document has no items. The pulse rests after a few
// beats without input and comes back with the next key or pointer move, so
// an idle window draws nothing.
import { observer } from 'mobx-react-lite';
import { useEffect, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { FontIcon } from '../kit/FontIcon';
import { CREATE_PULSE_BEATS } from '../timings';
import { ActionKeys } from './ActionKeys';

export interface CreateItemButtonProps {
  label: string;
  icon: string;
  onClick: () => void;
  showShortcut?: boolean;
}

const WAKING_EVENTS = ['pointermove', 'pointerdown', 'keydown', 'wheel'] as const;

/** True while the pulse runs: from the start and from each input after it rested. */
function usePulse(on: boolean): [boolean, () => void] {
  const [pulsing, setPulsing] = useState(true);
  useEffect(() => {
    if (!on || pulsing) return;
    const wake = () => setPulsing(true);
    for (const name of WAKING_EVENTS) window.addEventListener(name, wake, { passive: true, capture: true });
    return () => {
      for (const name of WAKING_EVENTS) window.removeEventListener(name, wake, { capture: true });
    };
  }, [on, pulsing]);
  return [on && pulsing, () => setPulsing(false)];
}

export const CreateItemButton = observer(function CreateItemButton({ label, icon, onClick, showShortcut = false }: CreateItemButtonProps) {
  const { pool } = useRootStore();
  const empty = !pool.hasActiveItems;
  const [pulsing, rest] = usePulse(empty);
  const className = empty ? `create-item-button create-item-button--accent${pulsing ? ' create-item-button--pulse' : ''}` : 'create-item-button';
  return (
    <button
      type="button"
      className={className}
      style={pulsing ? { animationIterationCount: CREATE_PULSE_BEATS } : undefined}
      onAnimationEnd={(event) => event.target === event.currentTarget && rest()}
      onClick={onClick}
    >
      <FontIcon name={icon} />
      <span className="create-item-button__label">{label}</span>
      {(showShortcut || empty) && <ActionKeys action={empty ? 'CreateRootItemAndEnterEditWithKeyboard' : 'CreateChildWithKeyboard'} />}
    </button>
  );
});
