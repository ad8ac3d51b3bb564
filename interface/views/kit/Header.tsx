// Header row of a dialog or panel: icon, title and description, and an optional close button.

import { FontIcon } from './FontIcon';
import { CLOSE_LABEL } from './texts';
import './dialog.css';

export interface HeaderProps {
  icon: string;
  title: string;
  description?: string;
  onClose?: () => void;
}

export function Header({ icon, title, description, onClose }: HeaderProps) {
  return (
    <div className="kit-header">
      <FontIcon name={icon} fixedWidth className="kit-header__icon" />
      <div className="kit-header__titles">
        <h2 className="kit-header__title">{title}</h2>
        {description && <p className="kit-header__description">{description}</p>}
      </div>
      {onClose && (
        <button type="button" className="kit-header__close" aria-label={CLOSE_LABEL} onClick={onClose}>
          <FontIcon name="xmark" fixedWidth />
        </button>
      )}
    </div>
  );
}
