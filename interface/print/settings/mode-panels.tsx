// What the printing tab shows below the mode for each printing mode: its
// sections, top to bottom, with a divider between two sections.
import type { ComponentType } from 'react';
import type { PrintingMode, PrintingSettings } from '../../core/settings-schema';
import { AdvancedOptionsPanel } from './AdvancedOptionsPanel';
import { BluetoothOptionsPanel } from './BluetoothOptionsPanel';
import { FilesSettingsPanel } from './FilesSettingsPanel';
import { ImageSettingsPanel } from './ImageSettingsPanel';
import { PrintTypePanel } from './PrintTypePanel';
import { ReceiptSettingsPanel } from './ReceiptSettingsPanel';

export interface ModePanel {
  sections: readonly ComponentType[];
  /** A value whose change builds the sections afresh, with fresh view state. */
  rebuildOn?: (printing: PrintingSettings) => unknown;
}

const ReceiptPrintType = () => <PrintTypePanel mode="receipt" />;
const BluetoothPrintType = () => <PrintTypePanel mode="bluetooth" />;
const BluetoothAdvanced = () => <AdvancedOptionsPanel mode="bluetooth" />;

export const MODE_PANELS: Readonly<Record<PrintingMode, ModePanel>> = {
  files: { sections: [FilesSettingsPanel] },
  receipt_printer: {
    sections: [ReceiptSettingsPanel, ReceiptPrintType],
    rebuildOn: (printing) => printing.receipt?.printType,
  },
  // The printer's connection comes first, in the panel of the Bluetooth printer.
  bluetooth_printer: { sections: [BluetoothOptionsPanel, BluetoothPrintType, BluetoothAdvanced] },
  // The broker's panel comes first.
  mqtt: { sections: [ImageSettingsPanel] },
  // The CUPS printer's panel.
  lp_printer: { sections: [] },
};

/** The panel of a stored mode; nothing for a value outside the table. */
export function modePanel(mode: string): ModePanel | undefined {
  return Object.hasOwn(MODE_PANELS, mode) ? MODE_PANELS[mode as PrintingMode] : undefined;
}
