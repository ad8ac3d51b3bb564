// Small layout pieces: a horizontal rule, a vertical stack, and the empty-state block.

import type { ReactNode } from 'react';
import { FontIcon } from './FontIcon';
import './kit.css';

export function Separator() {
  return <hr className="kit-separator" />;
}

export function PopupContainer({ children }: { children?: ReactNode }) {
  return <div className="kit-popup-container">{children}</div>;
}

export interface EmptyStateProps {
  icon?: string;
  message: ReactNode;
}

export function EmptyState({ icon = 'inbox', message }: EmptyStateProps) {
  return (
    <div className="kit-empty-state">
      <FontIcon name={icon} className="kit-empty-state__icon" />
      <p className="kit-empty-state__message">{message}</p>
    </div>
  );
}
