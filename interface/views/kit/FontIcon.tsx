// One glyph of the icon font, addressed by the icon name the views use.

import type { CSSProperties } from 'react';
import { resolveIcon, type IconStyle } from './icons';

export interface FontIconProps {
  name: string;
  style?: IconStyle;
  fixedWidth?: boolean;
  /** Rotation in degrees. */
  rotation?: number;
  className?: string;
  css?: CSSProperties;
}

export function FontIcon({ name, style = 'light', fixedWidth = false, rotation, className, css }: FontIconProps) {
  const { family, glyph } = resolveIcon(name, style);
  const classes = [family, `fa-${glyph}`, fixedWidth ? 'fa-fw' : 'fa-width-auto', className].filter(Boolean).join(' ');
  const rotate = rotation ? { transform: `rotate(${rotation}deg)` } : undefined;
  return <i className={classes} data-icon={name} aria-hidden="true" style={{ ...rotate, ...css }} />;
}
