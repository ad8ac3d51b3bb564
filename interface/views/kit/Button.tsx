// Text button of the kit, with an optional icon and the key caps of a shortcut.

import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { isMacPlatform } from '../../input/platform';
import { ShortcutKeys } from '../../input/ShortcutKeys';
import { FontIcon } from './FontIcon';
import './kit.css';

export type ButtonVariant = 'default' | 'primary' | 'ghost' | 'secondary' | 'danger';
export type ButtonSize = 'default' | 'compact' | 'icon-only';

export interface ButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type'> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: string;
  /** A shortcut string whose key caps follow the label. */
  kbd?: string;
  type?: 'button' | 'submit' | 'reset';
  children?: ReactNode;
}

export function Button({
  variant = 'default',
  size = 'default',
  icon,
  kbd,
  type = 'button',
  className,
  children,
  ...rest
}: ButtonProps) {
  const classes = ['kit-button', `kit-button--${variant}`, `kit-button--size-${size}`, className].filter(Boolean).join(' ');
  return (
    <button type={type} className={classes} {...rest}>
      {icon && <FontIcon name={icon} fixedWidth className="kit-button__icon" />}
      {children !== undefined && children !== null && <span className="kit-button__label">{children}</span>}
      {kbd && <ShortcutKeys shortcut={kbd} isMac={isMacPlatform()} />}
    </button>
  );
}
