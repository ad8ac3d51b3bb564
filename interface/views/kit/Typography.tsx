// Text pieces of the kit: paragraph, control label, description and error line.

import type { LabelHTMLAttributes, ReactNode } from 'react';
import './kit.css';

export interface TextProps {
  align?: 'left' | 'center' | 'right';
  color?: 'standard' | 'error' | 'warning';
  children?: ReactNode;
}

export function Text({ align = 'left', color = 'standard', children }: TextProps) {
  return <p className={`kit-text kit-text--${align} kit-text--${color}`}>{children}</p>;
}

export function Label({ children, ...rest }: LabelHTMLAttributes<HTMLLabelElement>) {
  return (
    <label className="kit-label" {...rest}>
      {children}
    </label>
  );
}

export function Description({ children }: { children?: ReactNode }) {
  return <p className="kit-description">{children}</p>;
}

export function ErrorText({ children }: { children?: ReactNode }) {
  return <p className="kit-error">{children}</p>;
}

export function SectionHeader({ children }: { children?: ReactNode }) {
  return <h3 className="kit-section-header">{children}</h3>;
}
