// Footer row of a dialog: its children spread from left to right under a top border.

import type { ReactNode } from 'react';
import './dialog.css';

export function Footer({ children }: { children?: ReactNode }) {
  return <div className="kit-footer">{children}</div>;
}
