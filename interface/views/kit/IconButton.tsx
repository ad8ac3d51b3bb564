// Full-height button showing only a fixed-width icon; its label is the accessible name and,
// when given, a tooltip shown while the pointer rests on the button. Enter and Space activate
// it like any button; a disabled one does nothing.

import { Tooltip } from '@base-ui/react/tooltip';
import type { ButtonHTMLAttributes } from 'react';
import { FontIcon } from './FontIcon';
import { POPUP_GAP_PX } from './timings';
import './kit.css';

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type'> {
  icon: string;
  label?: string;
}

export function IconButton({ icon, label, className, ...rest }: IconButtonProps) {
  const button = (
    <button type="button" className={['kit-icon-button', className].filter(Boolean).join(' ')} aria-label={label} {...rest}>
      <FontIcon name={icon} fixedWidth />
    </button>
  );
  if (!label) return button;
  return (
    <Tooltip.Root>
      <Tooltip.Trigger render={button} />
      <Tooltip.Portal>
        <Tooltip.Positioner sideOffset={POPUP_GAP_PX} className="kit-tooltip-positioner">
          <Tooltip.Popup className="kit-tooltip">{label}</Tooltip.Popup>
        </Tooltip.Positioner>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
