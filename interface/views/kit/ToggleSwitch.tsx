// On/off switch: a 48 by 24 pill with a sliding knob; reports the new state.

import { Switch } from '@base-ui/react/switch';
import './controls.css';

export interface ToggleSwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  'aria-label'?: string;
}

export function ToggleSwitch({ checked, onChange, disabled, 'aria-label': ariaLabel }: ToggleSwitchProps) {
  return (
    <Switch.Root
      className="kit-switch"
      checked={checked}
      onCheckedChange={(next) => onChange(next)}
      disabled={disabled}
      aria-label={ariaLabel}
    >
      <Switch.Thumb className="kit-switch__knob" />
    </Switch.Root>
  );
}
