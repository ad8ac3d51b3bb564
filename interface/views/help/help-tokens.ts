// The colours of the token names that the help table stores as data.
import type { BackgroundToken, BorderToken, TextToken } from './help-table';

export const BACKGROUND_COLOURS: Readonly<Record<BackgroundToken, string>> = {
  'bg-neutral-600': '#525252',
  'bg-app-accent': 'var(--app-accent)',
  'bg-transparent': 'transparent',
};

export const BORDER_COLOURS: Readonly<Record<BorderToken, string>> = {
  'border-app-accent': 'var(--app-accent)',
  'border-app-accent-edit': 'var(--app-accent-edit)',
  'border-app-border': 'var(--app-border)',
};

export const TEXT_COLOURS: Readonly<Record<TextToken, string>> = {
  'text-white': '#ffffff',
  'text-app-icon': 'var(--app-icon)',
  'text-app-accent': 'var(--app-accent)',
};

/** A border without a width of its own. */
export const STANDARD_BORDER_PX = 1;
