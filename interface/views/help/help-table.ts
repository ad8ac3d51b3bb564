// What the contextual help shows in each context: whether the floating help
// appears at all, and its hints, colour samples and links, in order.
import type { Context } from '../../core/contexts';
import { HELP_SITE } from '../texts';

/** Colour tokens a hint may name; `help-tokens.ts` gives each its colour. */
export type BackgroundToken = 'bg-neutral-600' | 'bg-app-accent' | 'bg-transparent';
export type BorderToken = 'border-app-accent' | 'border-app-accent-edit' | 'border-app-border';
export type TextToken = 'text-white' | 'text-app-icon' | 'text-app-accent';

/** A run of a hint's text, optionally in a colour of its own. */
export interface HintSegment {
  text: string;
  textColor?: TextToken;
}

export interface HintEntry {
  type: 'hint';
  text: string | readonly HintSegment[];
  icon?: string;
  iconColor?: TextToken;
  /** Sample styling: the hint is drawn as a swatch of the element it names. */
  backgroundColor?: BackgroundToken;
  borderColor?: BorderToken;
  /** Border width in px; a border colour without it is the standard 1 px border. */
  borderWidth?: number;
  textColor?: TextToken;
  rounded?: boolean;
}

export interface LinkEntry {
  type: 'link';
  title: string;
  url: string;
}

export type HelpEntry = HintEntry | LinkEntry;

export interface ContextHelp {
  showFloatingHelp: boolean;
  content: readonly HelpEntry[];
}

const hint = (text: HintEntry['text'], icon?: string): HintEntry =>
  icon === undefined ? { type: 'hint', text } : { type: 'hint', text, icon, iconColor: 'text-app-icon' };

const swatch = (text: string, style: Omit<HintEntry, 'type' | 'text'>): HintEntry => ({ type: 'hint', text, ...style });

const link = (title: string, path: string): LinkEntry => ({ type: 'link', title, url: `${HELP_SITE}/support${path}` });

const shown = (...content: HelpEntry[]): ContextHelp => ({ showFloatingHelp: true, content });
const hidden: ContextHelp = { showFloatingHelp: false, content: [] };

const quickStart = link('Quick Start Guide', '/quick-start');
const editMode = link('Edit Mode Guide', '/edit-mode');
const selectionMode = link('Selection Mode Guide', '/selection-mode');
const troubleshooting = link('Troubleshooting', '/troubleshooting');

export const ContextHelpTable: Readonly<Record<Context, ContextHelp>> = {
  none: shown(
    hint('Quorvane displays a tree structure as dynamic columns.', 'list-tree'),
    hint('Each column represents a depth level. Selecting an item reveals its children in a new column.', 'columns-3'),
    hint('Create a task by clicking the "Create a new item" button.', 'lightbulb'),
    quickStart,
    editMode,
    selectionMode,
  ),
  selection: shown(
    hint('You are in selection mode. Double-click an item to edit it and enter edit mode.', 'hand-pointer'),
    hint('Visual indicators:', 'palette'),
    swatch('Selected parents', { backgroundColor: 'bg-neutral-600', textColor: 'text-white', rounded: true }),
    swatch('Active selection', {
      backgroundColor: 'bg-app-accent',
      borderColor: 'border-app-accent',
      textColor: 'text-white',
      rounded: true,
    }),
    hint(
      [
        { text: 'You can only select items in the' },
        { text: ' ' },
        { text: 'active column', textColor: 'text-app-accent' },
        { text: '.' },
      ],
      'info-circle',
    ),
    selectionMode,
    quickStart,
  ),
  edition: shown(
    hint('You are in edit mode. Items behave as text editors.', 'pen-to-square'),
    hint('Focused editor style:', 'palette'),
    swatch('Currently editing', {
      backgroundColor: 'bg-transparent',
      borderColor: 'border-app-accent-edit',
      borderWidth: 1.5,
      textColor: 'text-white',
      rounded: true,
    }),
    hint('Press ESC or click outside to exit edit mode.', 'circle-xmark'),
    editMode,
    quickStart,
  ),
  drag: shown(
    hint('Press ESC to cancel the drag operation.', 'ban'),
    hint('Hold CTRL to duplicate items instead of moving them.', 'copy'),
  ),
  nofile: shown(
    hint('Create a new file or open an existing one to get started.', 'file'),
    link('Introduction', ''),
    quickStart,
    link('Syncing & backup', '/syncing-backup'),
    troubleshooting,
  ),
  'dialog-settings': shown(
    link('General Settings', '/settings/general'),
    link('Interface Settings', '/settings/interface'),
    link('Printing - Receipt Printer', '/printing/configuration-receipt-printer'),
    link('Printing - PDF Export', '/printing/configuration-pdf'),
    link('Printing - MQTT', '/printing/configuration-mqtt'),
  ),
  'dialog-print': shown(link('Print Configuration', '/printing/print-configuration'), troubleshooting),
  'dialog-stack': shown(link('Stack Guide', '/stack')),
  'dialog-commandmenu': shown(
    hint('Use arrow down and up to navigate.', 'keyboard'),
    hint('You can run a command, search for a task, or open a recent file.', 'magnifying-glass'),
    link('Command Menu Guide', '/command-menu'),
  ),
  'dialog-movemenu': shown(hint('Select the new parent for your selection.', 'arrow-right-arrow-left')),
  'dialog-searchmenu': shown(
    hint('Search through all your tasks and navigate to any item by selecting it.', 'magnifying-glass'),
    link('Search Guide', '/search'),
  ),
  'dialog-contextmenu': hidden,
  'dialog-trashmenu': shown(
    hint('In this dialog you can restore deleted items or empty the trash.', 'trash-can'),
    hint('Child items are automatically selected.', 'sitemap'),
    link('Delete & Restore Guide', '/delete-restore'),
  ),
  'dialog-confirm': hidden,
  'dialog-templatemenu': hidden,
  'local-stack': hidden,
};
