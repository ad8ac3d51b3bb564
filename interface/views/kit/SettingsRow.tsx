// One row of a settings or options panel: label, optional description and the control,
// stacked (standard) or side by side with the control at the right (switch).

import type { ReactNode } from 'react';
import './controls.css';

export interface SettingsRowProps {
  label: ReactNode;
  description?: ReactNode;
  variant?: 'standard' | 'switch';
  children?: ReactNode;
}

export function SettingsRow({ label, description, variant = 'standard', children }: SettingsRowProps) {
  return (
    <div className={`kit-settings-row kit-settings-row--${variant}`}>
      <div className="kit-settings-row__text">
        <div className="kit-settings-row__label">{label}</div>
        {description && <div className="kit-settings-row__description">{description}</div>}
      </div>
      <div className="kit-settings-row__control">{children}</div>
    </div>
  );
}
