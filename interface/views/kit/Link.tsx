// Accent-coloured link. A click, Enter or Space runs `onClick`, or else opens `href` in the
// system browser; the web view itself never navigates. A failed opening is not shown.

import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { openUrl } from './openUrl';
import './kit.css';

export interface LinkProps {
  href?: string;
  onClick?: () => void;
  children?: ReactNode;
}

export function Link({ href, onClick, children }: LinkProps) {
  const activate = () => {
    if (onClick) onClick();
    else if (href) openUrl(href).catch((error: unknown) => console.warn(error));
  };
  return (
    <a
      className="kit-link"
      href={href}
      role="link"
      tabIndex={0}
      onClick={(event: MouseEvent) => {
        event.preventDefault();
        activate();
      }}
      onKeyDown={(event: KeyboardEvent) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        event.preventDefault();
        activate();
      }}
    >
      {children}
    </a>
  );
}
