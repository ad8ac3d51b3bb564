// A kit icon: a font glyph in the icon colour, at body size (small) or a little larger (base).

import { FontIcon } from './FontIcon';
import './kit.css';

export interface IconProps {
  name: string;
  size?: 'base' | 'small';
  fixedWidth?: boolean;
  className?: string;
}

export function Icon({ name, size = 'base', fixedWidth = false, className }: IconProps) {
  const classes = ['kit-icon', `kit-icon--${size}`, fixedWidth && 'kit-icon--fixed', className].filter(Boolean).join(' ');
  return <FontIcon name={name} fixedWidth={fixedWidth} className={classes} />;
}
