// The rows of the general and interface tabs: label, description, the setting
// each shows and writes, and its control, in the order they appear.
import type { ConfigurationStore } from '../../core/configuration-store';
import type { BooleanSettingKey, Settings } from '../../core/settings-schema';
import type { SettingsTab } from '../../core/ui-state';
type ChoiceKey = 'progressionMode' | 'updateChannel';

export interface SwitchRow {
  control: 'switch';
  key: BooleanSettingKey;
  label: string;
  description: string;
  /** A writer other than `set`, when the store has one for the key. */
  write?: (configuration: ConfigurationStore, value: boolean) => void;
}

export interface SelectRow<K extends ChoiceKey = ChoiceKey> {
  control: 'select';
  key: K;
  label: string;
  description: string;
  options: readonly { label: string; value: Settings[K] }[];
}

export type SettingRow = SwitchRow | SelectRow<'progressionMode'> | SelectRow<'updateChannel'>;

export const GENERAL_ROWS: readonly SettingRow[] = [
  {
    control: 'select',
    key: 'progressionMode',
    label: 'Progression Calculation Mode',
    description: 'Choose how task completion progress is calculated across the hierarchy',
    options: [
      { label: 'By level (average of children)', value: 'by_level' },
      { label: 'By task count (hierarchical total completed tasks)', value: 'by_task_count' },
    ],
  },
  {
    control: 'switch',
    key: 'userAcceptedErrorReporting',
    label: 'Send Error Reports Automatically',
    description: 'Automatically send crash reports to help improve the application',
  },
  {
    control: 'select',
    key: 'updateChannel',
    label: 'Update Channel',
    description: 'Use the beta channel only if support requests it. Stable releases are recommended for production use.',
    options: [
      { label: 'Stable', value: 'stable' },
      { label: 'Beta', value: 'beta' },
    ],
  },
];

export const INTERFACE_ROWS: readonly SettingRow[] = [
  {
    control: 'switch',
    key: 'showHelp',
    label: 'Show Help & Shortcuts',
    description: 'Display helpful hints and keyboard shortcuts suggestions based on the context',
  },
  {
    control: 'switch',
    key: 'hideConnectors',
    label: 'Hide Connectors',
    description: 'Hide the visual connectors between parent and child tasks',
  },
  {
    control: 'switch',
    key: 'hideColumnHeaders',
    label: 'Hide Column Headers',
    description: 'Hide the column headers from the main interface view',
  },
  {
    control: 'switch',
    key: 'hidePrintButtons',
    label: 'Hide Column buttons in Header',
    description: 'Hide the column buttons from the column headers',
    write: (configuration, value) => configuration.setPrintingHidePrintButtons(value),
  },
  {
    control: 'switch',
    key: 'hideFloatingActionMenu',
    label: 'Hide Floating Action Menu',
    description: 'Hide the floating action menu at the bottom of the application',
  },
  {
    control: 'switch',
    key: 'hideCreateItemButton',
    label: "Hide 'Create a new item' Button",
    description: 'Hide the button to create new items at the end of columns',
  },
];

export interface SettingsTabEntry {
  tab: SettingsTab;
  label: string;
  icon: string;
}

export const SETTINGS_TABS: readonly SettingsTabEntry[] = [
  { tab: 'general', label: 'General', icon: 'gears' },
  { tab: 'interface', label: 'Interface', icon: 'desktop' },
  { tab: 'printing', label: 'Printing', icon: 'print' },
];
