// Every exact text of the print flow: refusals, failures, console records.

export const FLOW_TEXTS = {
  noItemsToPrint: 'No items to print',
  unknownPrintingError: 'Unknown printing error',
  printExecutionFailed: 'Print execution failed:',
  previewFailed: 'Failed to generate preview:',
  noContext: 'Could not create 2d context',
  noPreviewBlob: 'Failed to encode the preview image',

  // Settings records that do not fit the mode
  receiptMissing: 'Receipt printer configuration is missing',
  mqttMissing: 'MQTT configuration is missing',
  filesMissing: 'Files configuration is missing',
  lpMissing: 'LP printer configuration is missing',
  bluetoothMissing: 'Bluetooth printer configuration is missing',
  bluetoothPrintType: 'Bluetooth printer print type not configured',
  unknownPrintMode: (mode: unknown) => `Unknown print mode: ${String(mode)}`,
} as const;
