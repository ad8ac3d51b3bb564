// What the printing tab shows below the mode for each printing mode: its
// panels, top to bottom, with a divider between two. A mode whose printer
// panel is not built yet lists only what it has.
import type { ComponentType } from 'react';
import type { PrintingMode, PrintingSettings } from '../../core/settings-schema';
import { BluetoothSettingsPanel } from '../bluetooth/BluetoothSettingsPanel';
import { MqttSettingsPanel } from '../mqtt/MqttSettingsPanel';
import { FilesSettingsPanel } from './FilesSettingsPanel';
import { ImageSettingsPanel } from './ImageSettingsPanel';
import { LpSettingsPanel } from '../system-printers/LpSettingsPanel';
import { ReceiptSettingsPanel } from '../system-printers/ReceiptSettingsPanel';
import { PrintTypePanel } from './PrintTypePanel';

export interface ModePanel {
  panels: readonly ComponentType[];
  /** A value whose change builds the panels afresh, with fresh view state. */
  rebuildOn?: (printing: PrintingSettings) => unknown;
}

const ReceiptPrintType = () => <PrintTypePanel mode="receipt" />;

export const MODE_PANELS: Readonly<Record<PrintingMode, ModePanel>> = {
  files: { panels: [FilesSettingsPanel] },
  receipt_printer: { panels: [ReceiptSettingsPanel, ReceiptPrintType], rebuildOn: (printing) => printing.receipt?.printType },
  // The Bluetooth printer's panel places its own sub-panels.
  bluetooth_printer: { panels: [BluetoothSettingsPanel] },
  mqtt: { panels: [MqttSettingsPanel, ImageSettingsPanel] },
  lp_printer: { panels: [LpSettingsPanel] },
};

/** The panels of a stored mode; nothing for a value outside the table. */
export function modePanel(mode: string): ModePanel | undefined {
  return Object.hasOwn(MODE_PANELS, mode) ? MODE_PANELS[mode as PrintingMode] : undefined;
}
