// The trash menu's square check box; a click on it does not count as a click on its row.
import type { MouseEvent } from 'react';
import { FontIcon } from '../../views/kit/FontIcon';
import './tree.css';

export interface TrashCheckboxProps {
  checked: boolean;
  disabled: boolean;
  onToggle: () => void;
}

export function TrashCheckbox({ checked, disabled, onToggle }: TrashCheckboxProps) {
  const click = (event: MouseEvent) => {
    event.stopPropagation();
    if (!disabled) onToggle();
  };
  return (
    <span
      className="tree-checkbox"
      role="checkbox"
      aria-checked={checked}
      aria-disabled={disabled}
      data-checked={checked || undefined}
      data-disabled={disabled || undefined}
      onClick={click}
    >
      {checked && <FontIcon name="check" className="tree-checkbox__check" />}
    </span>
  );
}
